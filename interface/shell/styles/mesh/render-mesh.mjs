/* global process, console */
// Renders the soft backdrops of the screens into pictures, so the window paints a stretched
// picture instead of large gradients and blurred shadows on every repaint:
// - the mesh (the soft colour fields behind the screens). Its gradients are sized in per cent of
//   the box, so the picture stretched to any box is the same picture;
// - the frame of the large browser cards (their 1 px border and soft shadow), drawn as a
//   nine-slice border image whose edges stretch and whose corners stay as drawn.
// Run after changing a colour, a gradient or the shadow here:
//   cd interface && node shell/styles/mesh/render-mesh.mjs
// (uses the Chromium at QUENBY_CHROMIUM, default /usr/bin/chromium)
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));

const themes = {
  light: {
    background: 'oklch(96.5% 0.014 285)',
    border: 'oklch(86% 0.022 285)',
    shadowSoft: '0 1px 2px oklch(25% 0.05 275 / 0.06), 0 8px 24px oklch(25% 0.05 275 / 0.08)',
    mesh: `
      radial-gradient(ellipse 60% 55% at 12% 8%, oklch(90% 0.05 295 / 0.75), transparent 70%),
      radial-gradient(ellipse 55% 50% at 100% 100%, oklch(92% 0.045 15 / 0.7), transparent 70%),
      radial-gradient(ellipse 50% 45% at 85% 15%, oklch(93% 0.04 235 / 0.7), transparent 70%),
      radial-gradient(ellipse 50% 45% at 20% 90%, oklch(94% 0.04 150 / 0.6), transparent 70%)`,
  },
  dark: {
    background: 'oklch(19% 0.02 280)',
    border: 'oklch(36% 0.03 280)',
    shadowSoft: '0 1px 2px oklch(10% 0.03 275 / 0.3), 0 8px 24px oklch(10% 0.03 275 / 0.35)',
    mesh: `
      radial-gradient(ellipse 60% 55% at 12% 8%, oklch(30% 0.06 295 / 0.55), transparent 70%),
      radial-gradient(ellipse 55% 50% at 100% 100%, oklch(28% 0.05 15 / 0.45), transparent 70%),
      radial-gradient(ellipse 50% 45% at 20% 90%, oklch(27% 0.04 200 / 0.45), transparent 70%)`,
  },
};

// The card frame: a 160 px box with the card's radius and border, and room around it for the
// shadow (which reaches three standard deviations, 36 px, past the box, 8 px further down).
// browser.css slices it 92 100 108 100 (the room plus 60 px into the box) with the same widths
// and outsets of 32 40 48 40; drawn at twice the size for sharp edges on dense screens.
const frame = { box: 160, top: 32, right: 40, bottom: 48, left: 40, radius: 18 };

const browser = await chromium.launch({
  executablePath: process.env.QUENBY_CHROMIUM ?? '/usr/bin/chromium',
});
try {
  for (const [theme, look] of Object.entries(themes)) {
    const mesh = await browser.newPage({ viewport: { width: 720, height: 480 } });
    await mesh.setContent(
      `<body style="margin:0"><div style="width:720px;height:480px;background:${look.mesh},${look.background}"></div></body>`,
    );
    await mesh.screenshot({ path: path.join(here, `mesh-${theme}.png`) });
    await mesh.close();

    const width = frame.left + frame.box + frame.right;
    const height = frame.top + frame.box + frame.bottom;
    const card = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 2 });
    await card.setContent(
      `<body style="margin:0;background:transparent"><div style="position:absolute;box-sizing:border-box;` +
        `left:${frame.left}px;top:${frame.top}px;width:${frame.box}px;height:${frame.box}px;` +
        `border:1px solid color-mix(in oklch, ${look.border} 60%, transparent);` +
        `border-radius:${frame.radius}px;box-shadow:${look.shadowSoft}"></div></body>`,
    );
    await card.screenshot({
      path: path.join(here, `card-frame-${theme}.png`),
      omitBackground: true,
    });
    await card.close();
    console.log(`mesh-${theme}.png, card-frame-${theme}.png`);
  }
} finally {
  await browser.close();
}
