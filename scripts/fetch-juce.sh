#!/usr/bin/env bash
# Fetches JUCE 8.0.6 (Debian trixie's source package, with Debian's patches)
# into third_party/JUCE using a private apt configuration; the machine's own
# apt sources are left untouched.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$root/third_party/JUCE"
want="8.0.6+ds-2"

if [[ -f "$dest/CMakeLists.txt" ]]; then
    exit 0
fi

work="$root/third_party/.apt"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"

# Reuse the archive the machine's apt already points at.
uri=""
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    u=$(awk '/^URIs:/ {print $2; exit}' "$f")
    if [[ -n "$u" ]]; then uri="$u"; break; fi
done
if [[ -z "$uri" && -f /etc/apt/sources.list ]]; then
    uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; ++i) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
fi
if [[ -z "$uri" ]]; then
    echo "fetch-juce: no Debian archive found in the apt sources" >&2
    exit 1
fi

list="$work/trixie.list"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri trixie main" > "$list"

opts=(-o "Dir::Etc::sourcelist=$list"
      -o "Dir::Etc::sourceparts=/dev/null"
      -o "Dir::State::Lists=$work/lists"
      -o "Dir::Cache=$work/cache"
      -o "APT::Sandbox::User=root")

apt-get "${opts[@]}" update

cd "$work/src"
rm -rf juce-*
if ! apt-get "${opts[@]}" --only-source source "juce=$want"; then
    echo "fetch-juce: juce $want is gone, taking trixie's newest" >&2
    apt-get "${opts[@]}" --only-source source juce
fi

tree=$(find . -maxdepth 1 -type d -name 'juce-*' | head -n 1)
rm -rf "$dest"
mv "$tree" "$dest"
rm -rf "$work/src"
