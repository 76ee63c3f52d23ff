#!/usr/bin/env python3
"""Stands in for a ZPL label printer's raw port (9100) on loopback.

    label-printer-port.py OUTPUT PORT_FILE

Listens on a free loopback port, writes its number to PORT_FILE, and
appends every byte that arrives to OUTPUT (made anew when a test removed
it). The status queries (~HQES, ~HS) are answered as a ready Zebra printer
answers them (no errors or warnings; paper in, not paused, head down), so a
driver asking before each job does not wait for a reply that never comes.
"""
import os
import socket
import sys
import threading

STATUS = (b"\x02\r\n  PRINTER STATUS\r\n"
          b"    ERRORS:         0 00000000 00000000\r\n"
          b"    WARNINGS:       0 00000000 00000000\r\n\x03\r\n")

# ~HS: three framed strings; every flag 0.
HOST_STATUS = (b"\x02030,0,0,0406,000,0,0,0,000,0,0,0\x03\r\n"
               b"\x02001,0,0,0,1,2,4,0,00000000,1,000\x03\r\n"
               b"\x021234,0\x03\r\n")
REPLIES = ((b"~HQES", STATUS), (b"~HS", HOST_STATUS))

lock = threading.Lock()


def serve(connection, output):
    with connection:
        tail = b""
        while True:
            data = connection.recv(65536)
            if not data:
                return
            with lock, open(output, "ab") as f:
                f.write(data)
            # A query may be split between two reads: the last bytes are
            # looked at again with the next ones, each query answered once.
            seen = tail + data
            at = 0
            while True:
                found = [(seen.find(query, at), query, reply) for query, reply in REPLIES]
                found = [f for f in found if f[0] >= 0]
                if not found:
                    break
                position, query, reply = min(found)
                connection.sendall(reply)
                at = position + len(query)
            tail = seen[max(at, len(seen) - 4):]


def main():
    output, port_file = sys.argv[1], sys.argv[2]
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.getsockname()[1]))
    # Renamed whole, so a reader never sees half a number.
    os.replace(port_file + ".part", port_file)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, output), daemon=True).start()


if __name__ == "__main__":
    main()
