# The example notebook, executed by jupyter nbconvert as a notebook user would run it: no cell
# fails, and the notebook views of the body, a result and a study appear in its outputs.
import importlib.util
import json
import os
import shutil
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR


@pytest.mark.skipif(importlib.util.find_spec("nbconvert") is None or
                    importlib.util.find_spec("ipykernel") is None,
                    reason="jupyter nbconvert or ipykernel (python3-nbconvert, python3-ipykernel) "
                           "is not installed")
def test_the_example_notebook_runs(tmp_path):
    work = tmp_path / "examples"
    shutil.copytree(SOURCE_DIR / "examples", work,
                    ignore=shutil.ignore_patterns("*.MPF", "boom", "*.cpp"))
    env = dict(os.environ, JUPYTER_PLATFORM_DIRS="1", PYDEVD_DISABLE_FILE_VALIDATION="1",
               HOME=str(tmp_path))
    subprocess.run([sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute",
                    "--ExecutePreprocessor.timeout=120", "--output", str(tmp_path / "done.ipynb"),
                    "lattice_boom.ipynb"], cwd=work, env=env, check=True, capture_output=True)
    cells = json.loads((tmp_path / "done.ipynb").read_text())["cells"]
    outputs = [o for c in cells if c["cell_type"] == "code" for o in c["outputs"]]
    assert not [o for o in outputs if o["output_type"] == "error"]
    html = "".join("".join(o["data"]["text/html"]) for o in outputs
                   if "text/html" in o.get("data", {}))
    assert "<b>velmora.Body</b> lattice_boom.SID_FEM: 205 nodes" in html
    assert "<b>velmora.Result</b>" in html and "<b>velmora.Study</b>" in html
    text = "".join("".join(o.get("text", "")) for o in outputs)
    assert "KEEP: 1 2 5" in text
