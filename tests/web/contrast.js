// The contrast ratio of two opaque colours by WCAG 2's relative luminance:
// from 1 (the same colour) to 21 (black on white). A colour is CSS's
// computed form, "rgb(r, g, b)", or [r, g, b]; anything else (a colour with
// alpha below 1, a keyword) throws, since what shows through is unknown.
'use strict';

function luminance(colour) {
  let channels = colour;
  if (typeof colour === 'string') {
    const parts = colour.match(/^rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)$/);
    if (!parts || (parts[4] !== undefined && Number(parts[4]) !== 1)) {
      throw new Error(`not an opaque colour: ${colour}`);
    }
    channels = parts.slice(1, 4).map(Number);
  }
  const [r, g, b] = channels.map((value) => {
    const c = value / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
  const [lighter, darker] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (lighter + 0.05) / (darker + 0.05);
}

module.exports = {contrast, luminance};
