// Serves the web build (build-web/site/) on 127.0.0.1 only, as a real host would: each file's
// brotli or gzip copy beside it (FILE.br, FILE.gz, made by scripts/web-build) to a browser that
// takes it, an ETag on every answer (a 304 with no body when the browser already has it), and the
// files whose names carry their content's hash (ironvale.0123456789.wasm) kept for a year, since
// a new build gives them new names; the rest are asked again each time.
// `node serve.mjs [DIR] [PORT]`; port 0 picks a free one. Imported by the browser test, which
// reads the server's `sent` count: by path, the answers that carried the file (`bodies`) and the
// bytes of those bodies.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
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
const HASHED = /\.[0-9a-f]{10}\.[a-z]+$/;

// The browser's Accept-Encoding, best first: brotli, then gzip, then the file as it is.
function encodings(header) {
  const offered = new Set((header || '').split(',').map((s) => s.split(';')[0].trim().toLowerCase()));
  return [...(offered.has('br') ? [['br', '.br']] : []), ...(offered.has('gzip') ? [['gzip', '.gz']] : []), [null, '']];
}

export function startServer(dir, port = 0) {
  const root = resolve(dir);
  const tags = new Map();  // file -> { mtimeMs, size, etag }
  const etagOf = async (file) => {
    const s = await stat(file);
    const known = tags.get(file);
    if (known && known.mtimeMs === s.mtimeMs && known.size === s.size) return known.etag;
    const etag = `"${createHash('sha256').update(await readFile(file)).digest('base64url').slice(0, 22)}"`;
    tags.set(file, { mtimeMs: s.mtimeMs, size: s.size, etag });
    return etag;
  };
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
      const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
      // Nothing outside the site's folder, whatever the address says.
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      let chosen = null;
      for (const [encoding, suffix] of encodings(req.headers['accept-encoding'])) {
        const etag = await etagOf(file + suffix).catch(() => null);
        if (etag) { chosen = { encoding, file: file + suffix, etag }; break; }
      }
      if (!chosen) throw Object.assign(new Error('missing'), { code: 'ENOENT' });
      if (chosen.encoding) headers['Content-Encoding'] = chosen.encoding;
      headers['ETag'] = chosen.etag;
      const known = (req.headers['if-none-match'] || '').split(',').map((s) => s.trim().replace(/^W\//, ''));
      if (known.includes(chosen.etag)) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      const body = await readFile(chosen.file);
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      const sent = server.sent.get(path) || { bodies: 0, bytes: 0 };
      sent.bodies++;
      sent.bytes += body.length;
      server.sent.set(path, sent);
      res.end(body);
    } catch (e) {
      res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  server.sent = new Map();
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
