// The system's chromium for the page's tests: found on the PATH (or CHROMIUM / CHROME_PATH), run
// headless with an empty profile and none of its own traffic (no background networking,
// updates, sync or pings: this machine reaches no outside host). --no-sandbox only as root, where
// chromium will not start without it.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

export function chromiumPath() {
  const named = process.env.CHROMIUM || process.env.CHROME_PATH;
  if (named) return named;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* not here */ }
    }
  return '/usr/bin/chromium';
}

export function chromiumArgs() {
  return [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--no-first-run', '--disable-gpu', '--disable-quic',
          '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
          '--no-pings', '--disable-domain-reliability'];
}
