#!/usr/bin/python3
"""An RFC 3161 time-stamp server for tests, on 127.0.0.1 only: each POST's
body is a time-stamp request, answered by `openssl ts -reply` with the test
CA's time-stamping certificate. Writes its address to ADDRESS-FILE once it
listens (on a port the system picks), and serves until it is ended.

Usage: timestamp_server.py CA-DIR ADDRESS-FILE (CA-DIR as test_ca.sh makes it)
"""
import http.server
import os
import subprocess
import sys
import tempfile

ca_dir = ""


class TimestampHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        request = self.rfile.read(length)
        with tempfile.TemporaryDirectory() as work:
            query = os.path.join(work, "query.tsq")
            reply = os.path.join(work, "reply.tsr")
            with open(query, "wb") as f:
                f.write(request)
            result = subprocess.run(
                ["openssl", "ts", "-reply", "-config", os.path.join(ca_dir, "tsa.cnf"),
                 "-queryfile", query, "-out", reply], capture_output=True, check=False)
            if result.returncode != 0:
                self.send_error(500, result.stderr.decode(errors="replace")[:200])
                return
            with open(reply, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


if __name__ == "__main__":
    ca_dir, address_file = sys.argv[1], sys.argv[2]
    server = http.server.HTTPServer(("127.0.0.1", 0), TimestampHandler)
    with open(address_file + ".tmp", "w", encoding="ascii") as f:
        f.write(f"http://127.0.0.1:{server.server_port}/\n")
    os.replace(address_file + ".tmp", address_file)
    server.serve_forever()
