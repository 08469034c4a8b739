#!/usr/bin/env python3
"""What apt says a package takes on a fresh Debian 12 of its architecture.

A fresh system is taken as debootstrap makes one: the packages of priority
required and important and what they depend on, read from this machine's apt
lists (the architecture must be among dpkg's: dpkg --add-architecture, then
apt-get update). apt is then asked, against that system instead of this
machine's, to install the package with its dependencies and recommendations,
and its answer is printed; nothing is downloaded or installed.

    bench/package_installed_size.py build/packages/ventorel-service_*.deb
"""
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


def fresh_system_status(arch):
    """A dpkg status file of a fresh system: required and important, and their dependencies."""
    stanzas, providers = available(arch)
    wanted = [name for name, (fields, _) in stanzas.items() if fields.get("Priority") in ("required", "important")]
    chosen = set()
    while wanted:
        name = wanted.pop()
        if name in chosen:
            continue
        if name not in stanzas:
            if name in providers:
                wanted.append(providers[name])
            continue
        chosen.add(name)
        fields = stanzas[name][0]
        for dependency in ",".join(fields.get(key, "") for key in ("Depends", "Pre-Depends")).split(","):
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
    for deb in sys.argv[1:]:
        arch = subprocess.run(["dpkg-deb", "-f", deb, "Architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
        status, count = fresh_system_status(arch)
        with tempfile.TemporaryDirectory() as work:
            pathlib.Path(work, "status").write_text(status)
            pathlib.Path(work, "cache/archives/partial").mkdir(parents=True)
            said = subprocess.run(
                ["apt-get", f"-oDir::State::status={work}/status", f"-oAPT::Architecture={arch}",
                 f"-oAPT::Architectures::={arch}", f"-oDir::Cache={work}/cache", "-oDebug::NoLocking=1",
                 "--assume-no", "install", str(pathlib.Path(deb).resolve())],
                capture_output=True, text=True).stdout
        print(f"{pathlib.Path(deb).name}: {pathlib.Path(deb).stat().st_size} bytes, on a fresh Debian 12 {arch} "
              f"of {count} packages:")
        for line in said.splitlines():
            if re.search(r"newly installed|Need to get|After this operation", line):
                print("  " + line)


if __name__ == "__main__":
    main()
