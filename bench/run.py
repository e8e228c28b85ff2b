#!/usr/bin/env python3
"""Builds the program and the plain C yardstick, feeds both the same scripted input with
their output sent to /dev/null, and prints a Markdown table of what they cost.

Instructions are counted by valgrind's callgrind, so they repeat from run to run whatever
else the machine is doing; requests per second and peak memory are read off native runs.
"""

import array
import fcntl
import os
import platform
import re
import subprocess
import tempfile
import termios
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-bench"
N = 20_000
ZEROS = 50_000_000
BLANKS = 10_000_000
SHORT_ZEROS = 10_000_000


def build():
    quiet = {"check": True, "stdout": subprocess.DEVNULL}
    subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
                    "-DSUPPRESSION_TESTS=OFF", "-DSUPPRESSION_BENCH=ON"], **quiet)
    subprocess.run(["cmake", "--build", BUILD, "-j"], **quiet)
    return {"suppression": BUILD / "suppression", "plain C": BUILD / "bench" / "plain_c"}


def write_inputs(folder):
    """Absent values (the list stays 3, 7, 8) at two sizes, no input, one value after
    megabytes of white space, and one number written with millions of leading zeros."""
    inputs = {"none": b"", "N": b"5\n" * N, "10N": b"5\n" * (10 * N)}
    paths = {}
    for name, data in inputs.items():
        paths[name] = folder / f"{name}.txt"
        paths[name].write_bytes(data)
    paths["blanks"] = folder / "blanks.txt"
    with open(paths["blanks"], "wb") as f:
        chunk = b" \t\n" * 333_333 + b" "
        assert BLANKS % len(chunk) == 0
        for _ in range(BLANKS // len(chunk)):
            f.write(chunk)
        f.write(b"5")
    for name, count in (("zeros", ZEROS), ("short zeros", SHORT_ZEROS)):
        paths[name] = folder / f"{name}.txt"
        with open(paths[name], "wb") as f:
            chunk = b"0" * 1_000_000
            for _ in range(count // len(chunk)):
                f.write(chunk)
            f.write(b"5")
    # The same value with no white space or zeros before it: what these two add is counted.
    paths["one value"] = folder / "one_value.txt"
    paths["one value"].write_bytes(b"5")
    return paths


def callgrind(program, stdin_path, folder):
    """Instructions of the whole run, and of the part before the first read of stdin
    (start-up, banner, list and first prompt)."""
    out = folder / "callgrind.out"
    for old in folder.glob("callgrind.out*"):
        old.unlink()
    with open(stdin_path, "rb") as stdin:
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        "--dump-before=_IO_file_underflow*", program],
                       stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
    totals = {}
    for dump in folder.glob("callgrind.out*"):
        match = re.search(r"^totals: (\d+)", dump.read_text(), re.M)
        totals[dump.name] = int(match.group(1))
    first = totals.get("callgrind.out.1", totals["callgrind.out"])
    return sum(totals.values()), first


def seconds(program, stdin_path):
    """Wall seconds of one run."""
    with open(stdin_path, "rb") as stdin:
        start = time.perf_counter()
        subprocess.run([program], stdin=stdin, stdout=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def peak_kib(program, stdin_path):
    """Peak resident memory (KiB) of the program once it has read the whole input.

    The input goes through a pipe that stays open, and the high-water mark is read from
    /proc once the program sits waiting for more: unlike the rusage of a child, it does not
    count the memory of the process that forked it."""
    child = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    with open(stdin_path, "rb") as data:
        while chunk := data.read(1 << 20):
            child.stdin.write(chunk)
    child.stdin.flush()
    while True:
        call = Path(f"/proc/{child.pid}/syscall").read_text().split()
        if call[:2] == ["0", "0x0"] and pipe_is_empty(child.stdin):
            break
        time.sleep(0.01)
    status = Path(f"/proc/{child.pid}/status").read_text()
    child.stdin.close()
    child.wait()
    return int(re.search(r"^VmHWM:\s+(\d+) kB", status, re.M).group(1))


def pipe_is_empty(pipe):
    waiting = array.array("i", [0])
    fcntl.ioctl(pipe.fileno(), termios.FIONREAD, waiting)
    return waiting[0] == 0


def measure(program, inputs, folder):
    total = {name: callgrind(program, inputs[name], folder)
             for name in ("none", "N", "10N", "one value", "blanks", "short zeros")}
    best = min(seconds(program, inputs["10N"]) for _ in range(5))
    return {
        "per request, N": (total["N"][0] - total["none"][0]) / N,
        "per request, 10N": (total["10N"][0] - total["none"][0]) / (10 * N),
        "to first prompt": total["none"][1],
        "per blank": (total["blanks"][0] - total["one value"][0]) / BLANKS,
        "per zero": (total["short zeros"][0] - total["one value"][0]) / SHORT_ZEROS,
        "requests/s": 10 * N / best,
        "peak KiB, N": peak_kib(program, inputs["N"]),
        "peak KiB, 10N": peak_kib(program, inputs["10N"]),
        "peak KiB, zeros": peak_kib(program, inputs["zeros"]),
    }


def machine():
    cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                if line.startswith("model name")), platform.processor())
    libc = " ".join(platform.libc_ver())
    compiler = subprocess.run(["g++", "--version"], capture_output=True, text=True)
    return f"{cpu}, {os.cpu_count()} cores, {libc}, {compiler.stdout.splitlines()[0]}"


def main():
    programs = build()
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        inputs = write_inputs(folder)
        results = {name: measure(path, inputs, folder) for name, path in programs.items()}

    ours, plain = results["suppression"], results["plain C"]
    labels = {
        "per request, N": f"instructions per absent value, N = {N:,}",
        "per request, 10N": f"instructions per absent value, 10N = {10 * N:,}",
        "to first prompt": "instructions to the first prompt",
        "per blank": f"instructions per byte of white space, {BLANKS:,} before a value",
        "per zero": f"instructions per leading zero, {SHORT_ZEROS:,} before a value",
        "requests/s": f"requests per second (10N, best of 5)",
        "peak KiB, N": "peak resident KiB, N values",
        "peak KiB, 10N": "peak resident KiB, 10N values",
        "peak KiB, zeros": f"peak resident KiB, one number after {ZEROS:,} zeros",
    }
    print(f"Measured on {machine()}, {time.strftime('%Y-%m-%d')}.\n")
    print("| measure | suppression | plain C | ratio |")
    print("|---|---:|---:|---:|")
    for key, label in labels.items():
        digits = 2 if key.startswith("per ") and ours[key] < 100 else 0
        print(f"| {label} | {ours[key]:,.{digits}f} | {plain[key]:,.{digits}f} "
              f"| {ours[key] / plain[key]:.2f} |")


if __name__ == "__main__":
    main()
