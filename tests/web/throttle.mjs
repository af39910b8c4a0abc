// A slow link in front of a server on this machine: every answer waits `delayMs` before its first
// byte (the round trip), and the bytes of all answers together go out at `bitsPerSecond` (one
// link shared by every connection, as a phone's is). Counts what went over it: bytes (headers and
// bodies) by path. 127.0.0.1 only.
//
//   node tests/web/throttle.mjs UPSTREAM_PORT [PORT] [--kbit 1600] [--delay-ms 150]
import { createServer, request } from 'node:http';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export function startThrottle(upstreamPort, { port = 0, bitsPerSecond = 1.6e6, delayMs = 150 } = {}) {
  const bytesPerMs = bitsPerSecond / 8 / 1000;
  let linkFreeAt = 0;  // when the link has sent everything queued so far (ms, performance clock)
  const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));
  // Sends a chunk once the link has room for it: the chunks of every answer queue on one link.
  const send = async (res, chunk) => {
    const now = performance.now();
    linkFreeAt = Math.max(linkFreeAt, now) + chunk.length / bytesPerMs;
    await sleep(linkFreeAt - now);
    return new Promise((r) => res.write(chunk, r));
  };
  const server = createServer((req, res) => {
    const started = performance.now();
    const up = request({ host: '127.0.0.1', port: upstreamPort, path: req.url, method: req.method, headers: req.headers },
      async (answer) => {
        const parts = [];
        for await (const part of answer) parts.push(part);
        const body = Buffer.concat(parts);
        await sleep(started + delayMs - performance.now());
        const headers = { ...answer.headers };
        delete headers['transfer-encoding'];
        headers['content-length'] = body.length;
        res.writeHead(answer.statusCode, headers);
        const headerBytes = 20 + Object.entries(headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 0);
        const path = new URL(req.url, 'http://127.0.0.1').pathname;
        const entry = server.traffic.get(path) || { requests: 0, bytes: 0, bodies: 0 };
        entry.requests++;
        entry.bytes += headerBytes + body.length;
        if (answer.statusCode === 200) entry.bodies++;
        server.traffic.set(path, entry);
        await send(res, Buffer.alloc(0));
        for (let i = 0; i < body.length; i += 16384) await send(res, body.subarray(i, i + 16384));
        res.end();
      });
    up.on('error', () => { res.writeHead(502); res.end(); });
    req.pipe(up);
  });
  // path -> { requests, bytes (headers and body), bodies (answers that carried the file) }
  server.traffic = new Map();
  server.totalBytes = () => [...server.traffic.values()].reduce((n, e) => n + e.bytes, 0);
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? Number(args[i + 1]) : fallback; };
  const upstream = Number(args[0]);
  if (!Number.isInteger(upstream) || upstream <= 0) {
    console.error('usage: throttle.mjs UPSTREAM_PORT [PORT] [--kbit 1600] [--delay-ms 150]');
    process.exit(2);
  }
  const port = args[1] && !args[1].startsWith('--') ? Number(args[1]) : 8024;
  startThrottle(upstream, { port, bitsPerSecond: option('--kbit', 1600) * 1000, delayMs: option('--delay-ms', 150) })
    .then((s) => console.log(`throttle: http://127.0.0.1:${s.address().port}/ -> 127.0.0.1:${upstream}`));
}
