// The start page's side of the shell: buttons that call cef.korvo, and the
// global functions the shell calls.
'use strict';

function log(text) {
  const entry = document.createElement('li');
  entry.textContent = new Date().toLocaleTimeString() + '  ' + text;
  document.getElementById('log').prepend(entry);
}

function shell() {
  if (typeof cef === 'undefined' || !cef.korvo) {
    log('cef.korvo is not available: open this page in the Korvo shell.');
    return null;
  }
  return cef.korvo;
}

// Called when the popup was closed by the user (0, '') or by a page's
// cef.korvo.Close(code, text).
function OnCloseEvent(code, text) {
  log('OnCloseEvent(' + code + ', ' + JSON.stringify(text) + ')');
}

function OnBeforeDownload() {
  document.getElementById('download-progress').value = 0;
  log('OnBeforeDownload()');
}

// total is -1 and percent -1 while the size is unknown.
function OnDownloadUpdated(percent, received, total, speed) {
  if (percent >= 0) document.getElementById('download-progress').value = percent;
  log('OnDownloadUpdated(' + [percent, received, total, speed].join(', ') + ')');
}

function OnDownloadComplete() {
  document.getElementById('download-progress').value = 100;
  log('OnDownloadComplete()');
}

document.getElementById('popup-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const korvo = shell();
  if (!korvo) return;
  const url = new URL(document.getElementById('popup-url').value, location.href).href;
  korvo.PopWindow(Number(document.getElementById('popup-width').value),
                  Number(document.getElementById('popup-height').value), url,
                  document.getElementById('popup-title').value);
  log('PopWindow(' + url + ')');
});

const buttons = {
  'close-popup': (korvo) => korvo.Close(0, 'closed from the start page'),
  'flash-memory': (korvo) => korvo.FlashMemory(),
  'back-index': (korvo) => korvo.BackIndex(),
  'close-window': (korvo) => korvo.CloseWindow(),
};
for (const [id, action] of Object.entries(buttons)) {
  document.getElementById(id).addEventListener('click', () => {
    const korvo = shell();
    if (korvo) action(korvo);
  });
}

log('Start page loaded' + (shell() ? '; cef.korvo is ready.' : '.'));
