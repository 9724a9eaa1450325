// A spy on the value setter of text boxes, for a page's new document
// (puppeteer's evaluateOnNewDocument): window.fieldWrites holds the moment
// (performance.now()) of each write that the page's script makes to the field
// with the id given. It runs in the page, so it stands alone.
function recordFieldWrites(id) {
  window.fieldWrites = [];
  const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    configurable: true,
    get() { return value.get.call(this); },
    set(text) {
      value.set.call(this, text);
      if (this.id === id) window.fieldWrites.push(performance.now());
    },
  });
}

module.exports = {recordFieldWrites};
