#!/usr/bin/env python3
"""The far ends of the fault runs, each logging what it did and what it was sent.

  peers.py pty-tnc LINK LOG        a TNC on a pseudo-terminal behind the link LINK: it says
                                   two packets, is unplugged (the pty closed, the link gone),
                                   comes back on a new pty behind the same link, says a third
  peers.py kiss-tcp PORT LOG GEN   a KISS-over-TCP TNC on 127.0.0.1:PORT (as Dire Wolf's):
                                   3 s after a client connects it hears the packet of
                                   generation GEN (1 or 2) and logs the frames it is given to
                                   send; it runs until it is killed
  peers.py aprs-is PORT LOG GEN    an APRS-IS server on 127.0.0.1:PORT: banner, login answer,
                                   keep-alives and, 3 s after the login, the packets of
                                   generation GEN (1 or 2); it runs until it is killed
  peers.py aprs-is-flood PORT LOG  an APRS-IS server that answers the login and then sends
                                   lines from 5,000 stations as fast as TCP takes them
  peers.py kiss-tcp-flood PORT LOG a KISS TNC that sends frames from 5,000 stations as fast as
                                   TCP takes them; both log how much went, until killed
"""
import os
import pty
import select
import signal
import socket
import sys
import threading
import time
import tty

START = time.monotonic()


def log(out, text):
    out.write("%6.2f %s\n" % (time.monotonic() - START, text))
    out.flush()


def masked(line):
    """A login line with its passcode hidden: the log is for the operator's eyes."""
    words = line.split(" ")
    for i, word in enumerate(words[:-1]):
        if word == "pass":
            words[i + 1] = "*****"
    return " ".join(words)


def pty_tnc(link, out):
    held = []
    def plug():
        master, slave = pty.openpty()
        name = os.ttyname(slave)
        # Raw, as the program sets it, and held open here too: a pty whose slave side nobody
        # holds hangs up, and what the TNC says before the program is back would block.
        tty.setraw(slave)
        held.append(slave)
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(name, link)
        log(out, "plugged in: %s -> %s" % (link, name))
        return master

    def serve(master, seconds, says=()):
        """Reads what the program sends for `seconds`, saying each of `says` on the way, and
        answers as a TNC-2 does: Ctrl-C enters command mode, where each command gets the
        "cmd:" prompt, and CONV (or K) goes back to converse mode."""
        end = time.monotonic() + seconds
        says = list(says)
        line = b""
        command_mode = False
        while time.monotonic() < end:
            if says and time.monotonic() > end - seconds + 3:
                said = says.pop(0)
                os.write(master, said.encode() + b"\r\n")
                log(out, "said: " + said)
            ready, _, _ = select.select([master], [], [], 0.2)
            if not ready:
                continue
            try:
                data = os.read(master, 4096)
            except OSError:
                data = b""
            for byte in data:
                if byte == 3:
                    command_mode = True
                    line = b""
                    os.write(master, b"\r\ncmd:")
                    log(out, "got: Ctrl-C")
                elif byte in (10, 13):
                    if line.strip():
                        log(out, "got: " + line.decode("latin-1"))
                    if command_mode:
                        word = line.strip().lower()
                        command_mode = word not in (b"conv", b"k")
                        os.write(master, b"\r\ncmd:" if command_mode else b"\r\n")
                    line = b""
                else:
                    line += bytes([byte])

    master = plug()
    serve(master, 6, ["W3ADO-1>APRS:!3858.00N/07630.00W-before the unplug",
                      "KB3XYZ-9>APRS:!3901.20N/07633.10W>also before"])
    os.close(master)
    os.close(held.pop())
    os.unlink(link)
    log(out, "unplugged: pty closed, link removed")
    time.sleep(6)
    master = plug()
    serve(master, 24, ["N3NEW>APRS:!3903.00N/07628.00W-after the replug"])
    os.close(master)
    log(out, "done")


def connections(port, out, name):
    """Each client of a listener on 127.0.0.1:PORT in turn, closed when the caller is done."""
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(4)
    log(out, "%s listening on %d" % (name, port))
    while True:
        conn, peer = server.accept()
        log(out, "connection from %s:%d" % peer)
        yield conn
        conn.close()


def receive(conn, out):
    """What the client sent within half a second (b"" for nothing), None once it has closed."""
    ready, _, _ = select.select([conn], [], [], 0.5)
    if not ready:
        return b""
    data = conn.recv(4096)
    if not data:
        log(out, "connection closed by the client")
        return None
    return data


def aprs_is(port, out, generation):
    packets = {
        "1": ["W3ADO-1>APRS,TCPIP*,qAC,T2TEST:!3858.00N/07630.00W-before the restart"],
        "2": ["N3NEW>APRS,TCPIP*,qAC,T2TEST:!3903.00N/07628.00W-after the restart"],
    }[generation]
    for conn in connections(port, out, "APRS-IS server " + generation):
        conn.sendall(b"# vantro fault-run server %s\r\n" % generation.encode())
        pending = b""
        logged_in = False
        said = 0
        first_packet = 0
        next_keepalive = time.monotonic() + 5
        while True:
            data = receive(conn, out)
            if data is None:
                break
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                line = line.rstrip(b"\r").decode("latin-1")
                if line.startswith("user ") and not logged_in:
                    log(out, "login: " + masked(line))
                    call = line.split(" ")[1]
                    conn.sendall(b"# logresp %s unverified, server T2TEST\r\n" % call.encode())
                    logged_in = True
                    # A feed's packets come some time after the login, not in its answer.
                    first_packet = time.monotonic() + 3
                elif line:
                    log(out, "got: " + line)
            if logged_in and said < len(packets) and time.monotonic() > first_packet:
                conn.sendall(packets[said].encode() + b"\r\n")
                log(out, "said: " + packets[said])
                said += 1
            if time.monotonic() > next_keepalive:
                conn.sendall(b"# keep-alive\r\n")
                next_keepalive = time.monotonic() + 5


FEND, FESC, TFEND, TFESC = 0xC0, 0xDB, 0xDC, 0xDD


def ax25_address(text, last, command):
    call, _, ssid = text.partition("-")
    field = bytes((ord(c) << 1) for c in call.ljust(6)[:6])
    return field + bytes([(0x80 if command else 0) | 0x60 | (int(ssid or 0) << 1) | int(last)])


def kiss_frame(monitor_line):
    """A UI frame in KISS for a packet written SOURCE>DEST:INFO."""
    header, _, info = monitor_line.partition(":")
    source, _, dest = header.partition(">")
    frame = ax25_address(dest, False, True) + ax25_address(source, True, False)
    frame += b"\x03\xf0" + info.encode("latin-1")
    escaped = frame.replace(bytes([FESC]), bytes([FESC, TFESC]))
    escaped = escaped.replace(bytes([FEND]), bytes([FESC, TFEND]))
    return bytes([FEND, 0]) + escaped + bytes([FEND])


def monitor_text(frame):
    """SOURCE>DEST:INFO of an unescaped AX.25 UI frame, for the log."""
    def address(field):
        call = "".join(chr(b >> 1) for b in field[:6]).strip()
        ssid = (field[6] >> 1) & 15
        return call + ("-%d" % ssid if ssid else "")
    end = 14
    while end + 7 <= len(frame) and not frame[end - 1] & 1:
        end += 7
    return "%s>%s:%s" % (address(frame[7:14]), address(frame[0:7]),
                         frame[end + 2:].decode("latin-1"))


def kiss_tcp(port, out, generation):
    packet = {
        "1": "W3ADO-1>APRS:!3858.00N/07630.00W-before the restart",
        "2": "N3NEW>APRS:!3903.00N/07628.00W-after the restart",
    }[generation]
    for conn in connections(port, out, "KISS TNC " + generation):
        heard_at = time.monotonic() + 3
        pending = b""
        while True:
            data = receive(conn, out)
            if data is None:
                break
            pending += data
            while pending.count(bytes([FEND])) >= 2:
                start = pending.index(FEND)
                end = pending.index(FEND, start + 1)
                body, pending = pending[start + 1:end], pending[end:]
                if len(body) > 1 and body[0] == 0:
                    body = body[1:].replace(bytes([FESC, TFEND]), bytes([FEND]))
                    body = body.replace(bytes([FESC, TFESC]), bytes([FESC]))
                    log(out, "sent by the program: " + monitor_text(body))
            if heard_at and time.monotonic() > heard_at:
                conn.sendall(kiss_frame(packet))
                log(out, "heard: " + packet)
                heard_at = 0


def flood_lines(count):
    """Positions, statuses and messages of 5,000 stations, one line each."""
    lines = []
    for n in range(count):
        call = "FL%d%s" % (n % 10, "".join(chr(65 + (n // 10 // 26 ** i) % 26) for i in range(3)))
        kind = n % 4
        if kind == 0:
            text = ">flood status %d" % n
        elif kind == 1:
            text = ":N0CALL   :flood message %d{%d" % (n, n % 99 + 1)
        else:
            text = "!%02d%02d.%02dN/%03d%02d.%02dW>%03d/%03d flood" % (
                30 + n % 20, n % 60, n % 100, 70 + n % 50, (n // 7) % 60, n % 100, n % 360, n % 99)
        lines.append("%s>APRS,TCPIP*,qAC,T2FLOOD:%s" % (call, text))
    return lines


def drain(conn, counts):
    """Takes whatever the program sends, so that its writes never wait on this end."""
    while True:
        try:
            data = conn.recv(65536)
        except OSError:
            return
        if not data:
            return
        counts["received"] += len(data)


def pour(conn, out, chunk, units):
    """Sends `chunk` (holding `units` lines or frames) until the client goes or a signal comes."""
    counts = {"received": 0}
    threading.Thread(target=drain, args=(conn, counts), daemon=True).start()
    sent, start, said = 0, time.monotonic(), time.monotonic()
    ended = []
    signal.signal(signal.SIGTERM, lambda *_: ended.append(1))
    while not ended:
        try:
            conn.sendall(chunk)
        except OSError:
            log(out, "connection closed by the client")
            break
        sent += units
        if time.monotonic() - said >= 5:
            said = time.monotonic()
            log(out, "%d sent, %.0f a second" % (sent, sent / (said - start)))
    elapsed = time.monotonic() - start
    log(out, "%d sent in %.1f s (%.0f a second); %d bytes from the program" % (
        sent, elapsed, sent / max(elapsed, 0.001), counts["received"]))


def aprs_is_flood(port, out):
    lines = flood_lines(5000)
    chunk = "".join(line + "\r\n" for line in lines).encode()
    conn = next(connections(port, out, "APRS-IS flood"))
    conn.sendall(b"# vantro flood server\r\n")
    pending = b""
    while b"\n" not in pending:
        data = conn.recv(4096)
        if not data:
            return
        pending += data
    log(out, "login: " + masked(pending.split(b"\n")[0].decode("latin-1").rstrip()))
    conn.sendall(b"# logresp N0CALL unverified, server T2FLOOD\r\n")
    pour(conn, out, chunk, len(lines))


def kiss_tcp_flood(port, out):
    frames = [kiss_frame(line.replace(",TCPIP*,qAC,T2FLOOD", "")) for line in flood_lines(5000)]
    conn = next(connections(port, out, "KISS flood"))
    pour(conn, out, b"".join(frames), len(frames))


def main():
    kind = sys.argv[1]
    with open(sys.argv[3], "w") as out:
        if kind == "pty-tnc":
            pty_tnc(sys.argv[2], out)
        elif kind == "kiss-tcp":
            kiss_tcp(int(sys.argv[2]), out, sys.argv[4])
        elif kind == "aprs-is":
            aprs_is(int(sys.argv[2]), out, sys.argv[4])
        elif kind == "aprs-is-flood":
            aprs_is_flood(int(sys.argv[2]), out)
        elif kind == "kiss-tcp-flood":
            kiss_tcp_flood(int(sys.argv[2]), out)
        else:
            sys.exit("unknown peer " + kind)


if __name__ == "__main__":
    main()
