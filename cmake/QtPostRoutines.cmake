# Stops the configure step on a QtCore that does not export
# qt_call_post_routines, which the window layer calls as the process ends: a
# link error would be less clear, and leaving the call out would lose what
# pages stored.
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

cmake_push_check_state(RESET)
set(CMAKE_REQUIRED_LIBRARIES Qt6::Core)
set(CMAKE_REQUIRED_FLAGS -fPIC)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <QtCore/qglobal.h>
QT_BEGIN_NAMESPACE
Q_CORE_EXPORT void qt_call_post_routines();
QT_END_NAMESPACE
int main() { QT_PREPEND_NAMESPACE(qt_call_post_routines)(); }
]] KORVO_QTCORE_EXPORTS_POST_ROUTINES)
cmake_pop_check_state()

if(NOT KORVO_QTCORE_EXPORTS_POST_ROUTINES)
  message(FATAL_ERROR
    "QtCore ${Qt6Core_VERSION} does not export qt_call_post_routines. Korvo ends its "
    "process without destroying the application object and runs Qt's post routines "
    "itself, so that Qt WebEngine writes what pages stored; with this Qt it cannot. "
    "Build with a Qt 6 whose QtCore exports the function (Debian's does).")
endif()
