# Sphinx configuration of the Shunshu manual. scripts/docs.sh runs the build:
# it passes the build tree's Python package (SHUNSHU_PYTHON_DIR), for autodoc,
# and the doxygen XML of the public headers (SHUNSHU_DOXYGEN_XML), for breathe.
import os
import sys

project = "Shunshu"
author = "The Shunshu authors"
copyright = "the Shunshu authors, under the MIT licence"
release = version = "0.1.0"
language = "en"

extensions = [
    "myst_parser",
    "breathe",
    "sphinx.ext.autodoc",
]
source_suffix = {".md": "markdown"}
root_doc = "index"
exclude_patterns = ["_build", "tests", "README.md"]
myst_enable_extensions = ["colon_fence", "deflist"]
myst_heading_anchors = 3

python_dir = os.environ.get("SHUNSHU_PYTHON_DIR")
if python_dir:
    sys.path.insert(0, python_dir)

breathe_projects = {"shunshu": os.environ.get("SHUNSHU_DOXYGEN_XML", "_doxygen/xml")}
breathe_default_project = "shunshu"
breathe_domain_by_extension = {"h": "cpp"}
breathe_show_include = True

autodoc_member_order = "bysource"
autodoc_typehints = "none"

html_theme = "furo"
html_title = "Shunshu"
html_static_path = ["_static"]
html_css_files = ["shunshu.css"]
# The pages load nothing from the network: no fonts or scripts from elsewhere.
html_show_sourcelink = False


# In the docstrings, "FILE:LINE: ..." (the form of the readers' messages)
# reads to docutils as a URI of the file: scheme and becomes a link that
# leads nowhere: it is shown as literal text instead.
def _literal_file_line(app, what, name, obj, options, lines):
    for i, line in enumerate(lines):
        lines[i] = line.replace('"FILE:LINE: ..."', '``"FILE:LINE: ..."``')


# A method of the compiled module whose signature names a C++ type
# ("shunshu_py::...") is one the module calls itself, not part of its
# interface: it is left out of the reference.
def _skip_internal(app, what, name, obj, skip, options):
    doc = getattr(obj, "__doc__", None) or ""
    first = doc.split("\n", 1)[0]
    if "::" in first and "->" in first:
        return True
    return None


def setup(app):
    app.connect("autodoc-process-docstring", _literal_file_line)
    app.connect("autodoc-skip-member", _skip_internal)
