#!/usr/bin/python3
"""Prints the accessibility tree of an application on the AT-SPI bus, as a
screen reader finds it: one line per node, indented two spaces a level,
"role: name", then " [focused]" for the node with the keyboard focus.
Usage: atspi_tree.py APPLICATION_NAME"""
import sys

import pyatspi

# Deeper than any page of the tests, and a bound for a tree that loops.
MAX_DEPTH = 30


def walk(node, depth, lines):
    if node is None or depth > MAX_DEPTH:
        return
    focused = " [focused]" if node.getState().contains(pyatspi.STATE_FOCUSED) else ""
    lines.append(f"{'  ' * depth}{node.getRoleName()}: {node.name}{focused}")
    for index in range(node.childCount):
        walk(node.getChildAtIndex(index), depth + 1, lines)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    lines = []
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == sys.argv[1]:
            walk(application, 0, lines)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
