#!/usr/bin/env python3
"""Reads the real window through the accessibility bus, as a screen reader does.

Run inside a session bus of its own (dbus-run-session): starts Xvfb, then velbrask on it
with accessibility on, finds every control by its name and role, reads the fields' texts,
presses 実行 through its action and reads the run panel after the run. Exits 77 (skipped)
where Xvfb or pyatspi is missing.

Usage: atspi_read_window.py VELBRASK
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as missing:
    print(f"SKIP: pyatspi is not installed ({missing})")
    sys.exit(77)

DEADLINE_SECONDS = 30

# What a screen reader must find: each control by its name and role.
CONTROLS = [
    ("実行ファイル", pyatspi.ROLE_TEXT),
    ("パラメータ", pyatspi.ROLE_TEXT),
    ("パラメータファイル", pyatspi.ROLE_TEXT),
    ("入力ファイル", pyatspi.ROLE_TEXT),
    ("出力ファイル", pyatspi.ROLE_TEXT),
    ("カレントフォルダ", pyatspi.ROLE_TEXT),
    ("標準入力", pyatspi.ROLE_TEXT),
    ("標準出力", pyatspi.ROLE_TEXT),
    ("標準エラー出力", pyatspi.ROLE_TEXT),
    ("実行ファイルを選択", pyatspi.ROLE_PUSH_BUTTON),
    ("パラメータファイルを選択", pyatspi.ROLE_PUSH_BUTTON),
    ("入力ファイルを選択", pyatspi.ROLE_PUSH_BUTTON),
    ("出力ファイルを選択", pyatspi.ROLE_PUSH_BUTTON),
    ("カレントフォルダを選択", pyatspi.ROLE_PUSH_BUTTON),
    ("実行ファイルをフルパスで", pyatspi.ROLE_CHECK_BOX),
    ("パラメータファイルをフルパスで", pyatspi.ROLE_CHECK_BOX),
    ("入力ファイルをフルパスで", pyatspi.ROLE_CHECK_BOX),
    ("出力ファイルをフルパスで", pyatspi.ROLE_CHECK_BOX),
    ("カラー出力", pyatspi.ROLE_CHECK_BOX),
    ("パラメータ編集", pyatspi.ROLE_PUSH_BUTTON),
    ("読込", pyatspi.ROLE_PUSH_BUTTON),
    ("保存", pyatspi.ROLE_PUSH_BUTTON),
    ("実行", pyatspi.ROLE_PUSH_BUTTON),
    ("停止", pyatspi.ROLE_PUSH_BUTTON),
    ("終了", pyatspi.ROLE_PUSH_BUTTON),
    ("コマンド", pyatspi.ROLE_LABEL),
    ("実行状態", pyatspi.ROLE_LABEL),
]


def pump():
    """Lets the bus deliver what is pending (events to our listener)."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, condition, seconds=DEADLINE_SECONDS):
    end = time.monotonic() + seconds
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def controls_by_name(app):
    """Every object of the application under its name, with its role."""
    found = {}
    stack = [app]
    while stack:
        node = stack.pop()
        try:
            found.setdefault(node.name, []).append(node)
            stack.extend(child for child in node if child is not None)
        except Exception:
            continue
    return found


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def start_xvfb():
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        stdout=subprocess.PIPE,
    )
    display = server.stdout.readline().decode().strip()
    if not display:
        server.kill()
        raise AssertionError("Xvfb gave no display")
    return server, ":" + display


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = sys.argv[1]
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed")
        return 77
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("atspi_read_window.py needs a session bus: run it under dbus-run-session", file=sys.stderr)
        return 2

    folder = tempfile.mkdtemp(prefix="velbrask-atspi-")
    server, display = start_xvfb()
    window = None
    try:
        job = os.path.join(folder, "job.ini")
        with open(job, "w", encoding="utf-8") as out:
            out.write(
                "[Setting]\nExeFile=/bin/echo\nPara=こんにちは world\n"
                f"Folder={folder}\n"
            )
        environment = dict(os.environ)
        environment.update(
            DISPLAY=display,
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            XDG_STATE_HOME=os.path.join(folder, "state"),
            LANG="ja_JP.UTF-8",
        )
        environment.pop("VELBRASK_SCREENSHOT", None)
        window = subprocess.Popen([program, job], env=environment)

        app = wait_for("the window on the accessibility bus", lambda: find_application(window.pid))
        named = wait_for(
            "the window's controls",
            lambda: (lambda found: found if "実行状態" in found else None)(controls_by_name(app)),
        )
        failures = []
        for name, role in CONTROLS:
            roles = [node.getRole() for node in named.get(name, [])]
            if role not in roles:
                failures.append(f"{name}: wanted role {role}, found {roles or 'nothing'}")
        if failures:
            raise AssertionError("controls not found by name and role:\n  " + "\n  ".join(failures))

        def one(name, role):
            return next(node for node in named[name] if node.getRole() == role)

        for name, expected in [("実行ファイル", "/bin/echo"), ("パラメータ", "こんにちは world"),
                               ("カレントフォルダ", folder)]:
            shown = text_of(one(name, pyatspi.ROLE_TEXT))
            if shown != expected:
                failures.append(f"{name} reads {shown!r}, not {expected!r}")
        command = one("コマンド", pyatspi.ROLE_LABEL).description
        if "/bin/echo こんにちは world" not in command:
            failures.append(f"コマンド describes {command!r}")

        # The end of the run is announced once: a change of the run panel's description.
        panel = one("実行状態", pyatspi.ROLE_LABEL)
        announced = []

        def heard(event):
            if event.source == panel:
                announced.append(event.source.description)

        pyatspi.Registry.registerEventListener(
            heard, "object:property-change:accessible-description")
        run = one("実行", pyatspi.ROLE_PUSH_BUTTON).queryAction()
        press = [run.getName(i) for i in range(run.nActions)].index("Press")
        run.doAction(press)
        ended = wait_for(
            "the run panel's end",
            lambda: (lambda d: d if d.startswith("終了コード") else None)(panel.description),
        )
        if not ended.startswith("終了コード 0（"):
            failures.append(f"the run panel reads {ended!r}")
        output = text_of(one("標準出力", pyatspi.ROLE_TEXT))
        if output.strip() != "こんにちは world":
            failures.append(f"標準出力 reads {output!r}")
        wait_for("the announcement", lambda: announced)
        # Whatever else comes in a moment is seen too: the message box is up by then.
        wait_for("the message box", lambda: "終了しました" in controls_by_name(app))
        pump()
        if announced != [ended]:
            failures.append(f"announced {announced!r}, wanted once {ended!r}")
        pyatspi.Registry.deregisterEventListener(
            heard, "object:property-change:accessible-description")
        if failures:
            raise AssertionError("\n".join(failures))
        print("read through AT-SPI: every control, the fields, the run and its end")
        return 0
    finally:
        if window is not None:
            window.send_signal(signal.SIGTERM)
            try:
                window.wait(10)
            except subprocess.TimeoutExpired:
                window.kill()
                window.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
