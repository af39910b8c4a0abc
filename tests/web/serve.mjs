// Serves the web build (build-web/site/) on 127.0.0.1 only: a file's gzip copy beside it
// (FILE.gz, made by scripts/web-build) where the browser takes gzip, as a real host would.
// `node serve.mjs [DIR] [PORT]`; port 0 picks a free one. Imported by the browser test.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

export function startServer(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
      const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
      // Nothing outside the site's folder, whatever the address says.
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                        'Vary': 'Accept-Encoding' };
      let body = null;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = await readFile(file + '.gz').catch(() => null);
        if (body) headers['Content-Encoding'] = 'gzip';
      }
      if (!body) body = await readFile(file);
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const dir = process.argv[2] || join(here, '../../build-web/site');
  const port = Number(process.argv[3] ?? 8023);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`web-serve: bad port "${process.argv[3]}"`);
    process.exit(2);
  }
  startServer(dir, port).then(
    (server) => console.log(`web-serve: http://127.0.0.1:${server.address().port}/ (${resolve(dir)})`),
    (e) => { console.error(`web-serve: ${e.message}`); process.exit(2); });
}
