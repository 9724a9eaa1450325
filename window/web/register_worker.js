// The hosted copy's service worker, which keeps the copy for use offline.
navigator.serviceWorker?.register('service-worker.js');
