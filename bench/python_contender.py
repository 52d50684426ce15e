#!/usr/bin/env python3
"""Python's subprocess.run as the benchmarks' yardstick.

    python_contender.py capture PROGRAM [STEP...]   capture_output=True of the program
    python_contender.py input BYTES PROGRAM [STEP...]  the same with BYTES of input

Prints seconds=, output= and error= (byte counts) and peak_kib= (VmHWM) for the
benchmark to read. Only the
call of subprocess.run is timed; the input is made before the clock starts, and the
program is run once with no arguments before that.
"""
import subprocess
import sys
import time


def main():
    mode = sys.argv[1]
    data = None
    if mode == "input":
        data = b"i" * int(sys.argv[2])
        command = sys.argv[3:]
    else:
        command = sys.argv[2:]
    # One run of the program with no arguments first, as for the other contenders.
    subprocess.run(command[:1], capture_output=True)
    start = time.perf_counter()
    done = subprocess.run(command, input=data, capture_output=True)
    seconds = time.perf_counter() - start
    print(f"seconds={seconds:.9f} output={len(done.stdout)} error={len(done.stderr)}")
    print(f"peak_kib={peak_kib()}")


def peak_kib():
    """Peak resident memory since the interpreter started (VmHWM), in KiB."""
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


if __name__ == "__main__":
    main()
