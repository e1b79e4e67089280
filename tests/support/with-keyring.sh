#!/bin/sh
# Runs a command inside a private D-Bus session with an unlocked
# gnome-keyring (a real Secret Service). Exits 77 (skipped) when one cannot
# be started here.
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  echo "SKIP: dbus-run-session or gnome-keyring-daemon is not installed"
  exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || { echo "SKIP: gnome-keyring-daemon did not start"; exit 77; }
  exec "$@"' sh "$@"
