#!/usr/bin/python3
# Stands in for the network manager's command-line tool at /usr/bin/nmcli
# (laid over /usr/bin in a private mount namespace by run-with-fake-nmcli.sh).
#
# $FAKE_NMCLI_DIR holds scenario.json:
#   {"state": {"radio": "enabled", "devices": "wifi:connected\n",
#              "active": "Home:802-11-wireless\n", "ssids": {"Home": "Home"},
#              "networks": "<SSID,SIGNAL,SECURITY rows>", "channels": "<CHAN,SSID,BSSID rows>"},
#    "rules": [{"match": ["device", "wifi", "connect"], "stdout": "", "stderr": "",
#               "exit": 0, "crash": false, "hang": 0, "times": 1,
#               "set": {<state keys>}}]}
# The first rule whose "match" is a contiguous part of the arguments (and
# whose "times" is not used up) answers; a call no rule matches answers from
# the state: radio, device status, active connections, a connection's
# network name and the two lists; a connect or "connection up" makes the
# network the active one, "radio wifi on" switches the radio on.
# Every call appends one JSON line to calls.jsonl: arguments, environment,
# standard input and any password file (content, file and folder modes).
# A key goes only where the adapter puts it: standard input after --ask for
# "device wifi connect", a password file only the user can reach for
# "connection up"; a call with a key on its argument list, input nobody
# asked for, --ask without input or an unusable password file is refused
# (exit 2, "refused" in its record) before any rule or state is looked at.
import fcntl
import json
import os
import signal
import stat
import sys
import time

base = os.environ.get("FAKE_NMCLI_DIR", "")
if not base:
    sys.stderr.write("fake nmcli: FAKE_NMCLI_DIR not set\n")
    sys.exit(8)
scenario_path = os.path.join(base, "scenario.json")
args = sys.argv[1:]


def contains(sequence, part):
    n = len(part)
    return any(sequence[i:i + n] == part for i in range(len(sequence) - n + 1)) if n else True


def after(word):
    return args[args.index(word) + 1] if word in args and args.index(word) + 1 < len(args) else None


stdin_data = sys.stdin.buffer.read().decode("utf-8", "replace")
record = {"argv": args, "env": dict(os.environ), "stdin": stdin_data, "time": time.time()}
secret_path = after("passwd-file")
if secret_path is not None:
    info = {"path": secret_path}
    try:
        with open(secret_path, "rb") as handle:
            info["content"] = handle.read().decode("utf-8", "replace")
        info["mode"] = stat.S_IMODE(os.stat(secret_path).st_mode)
        info["dirMode"] = stat.S_IMODE(os.stat(os.path.dirname(secret_path)).st_mode)
    except OSError as error:
        info["error"] = str(error)
    record["passwdFile"] = info

KEY_WORDS = ("password", "wifi-sec.psk", "802-11-wireless-security.psk")
PSK_LINE = "802-11-wireless-security.psk:"


def misplaced_key():
    """Why the call does not carry its key where the adapter must put it;
    None when it does."""
    if any(word.lower() in KEY_WORDS for word in args):
        return "key on the command line"
    joining = contains(args, ["device", "wifi", "connect"]) or contains(args, ["connection", "up"])
    if not joining:
        return None
    asked = "--ask" in args
    if asked and not stdin_data.split("\n", 1)[0]:
        return "--ask without a key on standard input"
    if stdin_data and not asked:
        return "standard input without --ask"
    info = record.get("passwdFile")
    if info is not None:
        if "error" in info:
            return "passwd-file unreadable"
        if info["mode"] & 0o077 or info["dirMode"] & 0o077:
            return "passwd-file others can reach"
        if not any(line.startswith(PSK_LINE) and len(line) > len(PSK_LINE)
                   for line in info["content"].split("\n")):
            return "passwd-file without a key"
    return None


refusal = misplaced_key()
if refusal is not None:
    record["refused"] = refusal

with open(os.path.join(base, "lock"), "w") as lock:
    fcntl.flock(lock, fcntl.LOCK_EX)
    with open(scenario_path) as handle:
        scenario = json.load(handle)
    state = scenario.setdefault("state", {})
    rule = None
    for candidate in scenario.get("rules", []) if refusal is None else []:
        if contains(args, candidate.get("match", [])) and candidate.get("times", 1) != 0:
            rule = candidate
            if "times" in candidate:
                candidate["times"] -= 1
            break

    out, err, code = "", "", 0

    def activate(name, ssid):
        state["active"] = "%s:802-11-wireless\n" % name.replace("\\", "\\\\").replace(":", "\\:")
        state.setdefault("ssids", {})[name] = ssid
        state["devices"] = "wifi:connected\n"

    if refusal is not None:
        err, code = "Error: %s.\n" % refusal, 2
    elif rule is not None:
        out, err, code = rule.get("stdout", ""), rule.get("stderr", ""), rule.get("exit", 0)
        state.update(rule.get("set", {}))
        if code == 0 and rule.get("activates"):
            activate(rule["activates"], rule["activates"])
    elif contains(args, ["radio", "wifi", "on"]):
        state["radio"] = "enabled"
        state["devices"] = state.get("devicesAfterRadioOn", "wifi:disconnected\n")
    elif contains(args, ["radio", "wifi"]):
        out = state.get("radio", "enabled") + "\n"
    elif contains(args, ["device", "status"]):
        out = state.get("devices", "")
    elif contains(args, ["connection", "show", "--active"]):
        out = state.get("active", "")
    elif contains(args, ["connection", "show", "id"]):
        name = args[-1]
        if name in state.get("ssids", {}):
            out = state["ssids"][name] + "\n"
        else:
            err, code = "Error: %s - no such connection profile.\n" % name, 10
    elif contains(args, ["device", "wifi", "list"]):
        out = state.get("channels" if "CHAN,SSID,BSSID" in args else "networks", "")
    elif contains(args, ["device", "wifi", "connect"]):
        ssid = args[args.index("connect") + 1]
        activate(ssid, ssid)
        out = "Device 'wlan0' successfully activated.\n"
    elif contains(args, ["connection", "add"]):
        state.setdefault("profiles", {})[after("con-name")] = after("ssid")
        out = "Connection '%s' successfully added.\n" % after("con-name")
    elif contains(args, ["connection", "up", "id"]):
        name = after("id")
        profiles = state.get("profiles", {})
        if name in profiles:
            activate(name, profiles[name])
        else:
            err, code = "Error: unknown connection '%s'.\n" % name, 10
    elif contains(args, ["connection", "delete", "id"]):
        name = after("id")
        if name in state.get("profiles", {}):
            del state["profiles"][name]
        else:
            err, code = "Error: unknown connection '%s'.\n" % name, 10

    with open(scenario_path + ".tmp", "w") as handle:
        json.dump(scenario, handle)
    os.replace(scenario_path + ".tmp", scenario_path)
    with open(os.path.join(base, "calls.jsonl"), "a") as log:
        log.write(json.dumps(record) + "\n")

if rule is not None and rule.get("hang", 0):
    time.sleep(rule["hang"])
if rule is not None and rule.get("crash"):
    sys.stdout.write(out)
    sys.stdout.flush()
    os.kill(os.getpid(), signal.SIGKILL)
sys.stdout.write(out)
sys.stderr.write(err)
sys.exit(code)
