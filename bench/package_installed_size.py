#!/usr/bin/env python3
"""What apt says a package takes on a fresh Debian 12 of its architecture.

A fresh system is taken as debootstrap makes one: the packages of priority
required and important and what they depend on, read from this machine's apt
lists (the architecture must be among dpkg's: dpkg --add-architecture, then
apt-get update). apt is then asked, against that system instead of this
machine's, to install the package with its dependencies and recommendations,
and its answer is printed; nothing is downloaded or installed. With
--desktop, the fresh system is a GNOME desktop as the installer makes one:
task-gnome-desktop too, with its dependencies and recommendations.

    bench/package_installed_size.py [--desktop] build/packages/ventorel*_*.deb
"""
import collections
import pathlib
import re
import subprocess
import sys
import tempfile

LISTS = pathlib.Path("/var/lib/apt/lists")
KEPT_FIELDS = ("Package", "Version", "Architecture", "Multi-Arch", "Priority", "Section", "Installed-Size",
               "Maintainer", "Depends", "Pre-Depends", "Provides", "Breaks", "Conflicts", "Replaces", "Essential")


def available(arch):
    """Every package of `arch` in the apt lists, and who provides what: a release's
    updates and security fixes read after it, so that their versions stand."""
    stanzas, providers = {}, {}
    def suite_is_an_update(path):  # "bookworm-updates", "bookworm-security"
        return "-" in path.name.split("_dists_")[1].split("_")[0]

    for packages in sorted(LISTS.glob(f"*_binary-{arch}_Packages*"), key=lambda path: (suite_is_an_update(path), path.name)):
        text = subprocess.run(["/usr/lib/apt/apt-helper", "cat-file", str(packages)],
                              capture_output=True, text=True, check=True).stdout
        for stanza in text.split("\n\n"):
            fields = dict(line.split(":", 1) for line in stanza.splitlines()
                          if line and not line.startswith(" ") and ":" in line)
            fields = {key: value.strip() for key, value in fields.items()}
            if "Package" not in fields:
                continue
            stanzas[fields["Package"]] = (fields, stanza)
            for provided in fields.get("Provides", "").split(","):
                if provided.strip():
                    providers.setdefault(provided.split()[0], fields["Package"])
    return stanzas, providers


def clashes(fields, stanzas, chosen):
    """Whether a package's Conflicts or Breaks hit one of `chosen`, at its version."""
    for key in ("Conflicts", "Breaks"):
        for part in fields.get(key, "").split(","):
            match = re.match(r"\s*([^ :(]+)(?::\S+)?\s*(?:\((<<|<=|=|>=|>>|<|>)\s*([^)]+)\))?", part)
            if not match or match.group(1) not in chosen:
                continue
            if not match.group(2):
                return True
            version = stanzas[match.group(1)][0]["Version"]
            operator = {"<": "<=", ">": ">="}.get(match.group(2), match.group(2)).replace("<<", "lt").replace(
                ">>", "gt").replace("<=", "le").replace(">=", "ge").replace("=", "eq")
            if subprocess.run(["dpkg", "--compare-versions", version, operator, match.group(3).strip()]).returncode == 0:
                return True
    return False


def fresh_system_status(arch, desktop):
    """A dpkg status file of a fresh system: required and important, and their
    dependencies; with `desktop`, the desktop task and its recommendations too."""
    stanzas, providers = available(arch)
    wanted = [name for name, (fields, _) in stanzas.items() if fields.get("Priority") in ("required", "important")]
    relations = ("Depends", "Pre-Depends", "Recommends") if desktop else ("Depends", "Pre-Depends")
    if desktop:
        wanted.append("task-gnome-desktop")
    chosen, refused = set(), {}
    # Breadth first: what a package depends on is reached before what its
    # dependencies merely recommend.
    wanted = collections.deque(wanted)
    while wanted:
        name = wanted.popleft()
        if name in chosen:
            continue
        if name not in stanzas:
            if name in providers:
                wanted.append(providers[name])
            continue
        fields = stanzas[name][0]
        # Of two that cannot stand together (pulseaudio or pipewire), the first reached.
        if desktop and (clashes(fields, stanzas, chosen) or any(clashes(stanzas[other][0], stanzas, {name})
                                                                  for other in chosen if name in refused[other])):
            continue
        chosen.add(name)
        refused[name] = set(re.findall(r"(?:^|,|\|)\s*([^ :(,|]+)", fields.get("Conflicts", "") + "," +
                                       fields.get("Breaks", "")))
        for dependency in ",".join(fields.get(key, "") for key in relations).split(","):
            first = dependency.split("|")[0].strip()
            if first:
                wanted.append(re.split(r"[ :(]", first)[0])
    entries = []
    for name in sorted(chosen):
        lines = [line for line in stanzas[name][1].splitlines() if line.split(":")[0] in KEPT_FIELDS]
        lines.insert(1, "Status: install ok installed")
        entries.append("\n".join(lines))
    return "\n\n".join(entries) + "\n", len(chosen)


def main():
    desktop = "--desktop" in sys.argv[1:]
    for deb in (argument for argument in sys.argv[1:] if argument != "--desktop"):
        arch = subprocess.run(["dpkg-deb", "-f", deb, "Architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
        status, count = fresh_system_status(arch, desktop)
        with tempfile.TemporaryDirectory() as work:
            pathlib.Path(work, "status").write_text(status)
            pathlib.Path(work, "cache/archives/partial").mkdir(parents=True)
            said = subprocess.run(
                ["apt-get", f"-oDir::State::status={work}/status", f"-oAPT::Architecture={arch}",
                 f"-oAPT::Architectures::={arch}", f"-oDir::Cache={work}/cache", "-oDebug::NoLocking=1",
                 "--assume-no", "install", str(pathlib.Path(deb).resolve())],
                capture_output=True, text=True).stdout
        kind = "desktop" if desktop else "system with no desktop"
        print(f"{pathlib.Path(deb).name}: {pathlib.Path(deb).stat().st_size} bytes, on a fresh Debian 12 {arch} "
              f"{kind} of {count} packages:")
        for line in said.splitlines():
            if re.search(r"newly installed|Need to get|After this operation", line):
                print("  " + line)


if __name__ == "__main__":
    main()
