"""Where this interpreter looks for packages under an install prefix.

    install_dir.py PREFIX

Prints the folder relative to PREFIX: the user site for the user base
(~/.local: lib/python3.X/site-packages), Debian's lib/python3/dist-packages
for the interpreter's own prefix (/usr) and its local one (/usr/local:
lib/python3.X/dist-packages), and the platlib of posix_prefix for any
other prefix (lib/python3.X/site-packages, which PYTHONPATH then names).
"""

import os
import site
import sys
import sysconfig


def main():
    prefix = os.path.realpath(sys.argv[1])
    schemes = sysconfig.get_scheme_names()

    def platlib(scheme, base):
        return sysconfig.get_path("platlib", scheme, {"base": base, "platbase": base})

    if prefix == os.path.realpath(site.getuserbase()):
        path = site.getusersitepackages()
    elif prefix == os.path.realpath(sys.base_prefix) and "deb_system" in schemes:
        path = platlib("deb_system", prefix)
    elif prefix == os.path.realpath(os.path.join(sys.base_prefix, "local")) \
            and "posix_local" in schemes:
        path = platlib("posix_local", sys.base_prefix)
    else:
        path = platlib("posix_prefix", prefix)
    print(os.path.relpath(path, prefix))


if __name__ == "__main__":
    main()
