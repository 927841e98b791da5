// What the pages of both drivers (browser.mjs's for Chromium, firefox.mjs's
// for Firefox) do alike over their own evaluate, console, exceptions and
// mouse: waiting for an expression, describing the page for a failure, a
// drag in steps, an element's box.
export class PageBase {
  // Waits until the expression is truthy in the page, and returns its value.
  async waitFor(expression, { timeout = 30000, what = expression } = {}) {
    const deadline = Date.now() + timeout;
    let last;
    for (;;) {
      try {
        last = await this.evaluate(expression);
        if (last) return last;
      } catch (error) {
        last = error.message;
      }
      if (Date.now() > deadline) {
        throw new Error(`waited ${timeout} ms for ${what}; last value ${JSON.stringify(last)}\n${this.describe()}`);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  describe() {
    const parts = [];
    if (this.console.length) parts.push('console:\n  ' + this.console.slice(-20).join('\n  '));
    if (this.exceptions.length) parts.push('exceptions:\n  ' + this.exceptions.slice(-5).join('\n  '));
    return parts.join('\n');
  }

  // A drag from one page position to another in steps of movement.
  async drag(from, to, { button = 'left', steps = 10 } = {}) {
    await this.mouseMove(from[0], from[1]);
    await this.mouseDown(from[0], from[1], button);
    for (let i = 1; i <= steps; i++) {
      await this.mouseMove(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
    }
    await this.mouseUp(to[0], to[1], button);
  }

  // The element's box in page coordinates (CSS pixels), or null.
  async box(selector) {
    return this.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
      if (!e) return null; const r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
  }
}
