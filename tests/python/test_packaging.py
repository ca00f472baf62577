# The module as Python tools see it: real signatures for help() and inspect, type stubs that mypy
# accepts on the examples (and that catch a wrong use), `pip install --no-build-isolation .` into
# a fresh virtual environment.
import importlib.util
import inspect
import os
import pydoc
import subprocess
import sys

import pytest

import velmora
from conftest import EXAMPLE, EXAMPLE_CASE, SOURCE_DIR

BUILD_DIR = os.environ.get("VELMORA_BUILD_DIR", "")


def public_callables():
    yield "read", velmora.read
    for cls in (velmora.Body, velmora.Result, velmora.Study):
        for name, f in vars(cls).items():
            if callable(f) and (not name.startswith("_") or name in (
                    "__getitem__", "__len__", "__iter__", "__contains__", "_repr_html_")):
                yield cls.__name__ + "." + name, f


def test_every_function_shows_its_parameters_and_types():
    seen = []
    for name, f in public_callables():
        sig = inspect.signature(f)
        for p in list(sig.parameters.values())[1 if "." in name else 0:]:
            assert p.annotation is not inspect.Parameter.empty, (name, p.name)
        assert sig.return_annotation is not inspect.Signature.empty, name
        seen.append(name)
    assert {"read", "Body.solve", "Body.study", "Body.check", "Result.write_report",
            "Result.to_json", "Study.to_json", "Study.items"} <= set(seen)
    assert str(inspect.signature(velmora.Body.study)).startswith("(self, cases: ")
    assert "tolerance: float = 1.0) -> velmora.Study" in str(inspect.signature(velmora.Body.study))
    text = pydoc.render_doc(velmora, renderer=pydoc.plaintext)
    assert "read(path: str | bytes | os.PathLike[str]) -> velmora.Body" in text
    assert "write_report(self, path: str | bytes | os.PathLike[str], limit: float = 0.0)" in text
    assert "Solves a load case on the body" in text  # the docstring, without pybind's own line


def run_mypy(python, files, cwd, env=None):
    return subprocess.run([python, "-m", "mypy", "--config-file",
                           str(SOURCE_DIR / "pyproject.toml"), *map(str, files)],
                          cwd=cwd, env=env, capture_output=True, text=True)


needs_mypy = pytest.mark.skipif(importlib.util.find_spec("mypy") is None,
                                reason="mypy (python3-mypy) is not installed")


@needs_mypy
def test_mypy_accepts_the_examples_and_catches_a_wrong_use(tmp_path):
    env = dict(os.environ, MYPYPATH=str(SOURCE_DIR / "python"))
    examples = sorted((SOURCE_DIR / "examples").glob("*.py"))
    done = run_mypy(sys.executable, examples, tmp_path, env)
    assert done.returncode == 0, done.stdout + done.stderr
    wrong = tmp_path / "wrong.py"
    wrong.write_text("import velmora\nbody = velmora.read('a.SID_FEM')\n"
                     "n: str = body.nodes\nbody.study(cases=[{}], tolerance='1')\n")
    done = run_mypy(sys.executable, [wrong], tmp_path, env)
    assert done.returncode == 1 and "wrong.py:3" in done.stdout and "wrong.py:4" in done.stdout


@pytest.mark.skipif(not BUILD_DIR, reason="VELMORA_BUILD_DIR (the CMake build) not given")
@pytest.mark.skipif(importlib.util.find_spec("venv") is None or
                    importlib.util.find_spec("pip") is None or
                    importlib.util.find_spec("setuptools") is None,
                    reason="venv, pip or setuptools (python3-venv, python3-pip, "
                           "python3-setuptools) is not installed")
def test_pip_install_into_a_fresh_virtual_environment(tmp_path):
    env_dir = tmp_path / "env"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", "--without-pip",
                    str(env_dir)], check=True)
    python = str(env_dir / "bin" / "python")
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "MYPYPATH")}
    # The module is built in the project's CMake build (VELMORA_BUILD_DIR), so that the test
    # does not build the core a second time; without it, setup.py configures a build of its own.
    env["VELMORA_BUILD_DIR"] = BUILD_DIR
    env["PIP_NO_INDEX"] = "1"  # offline: nothing may be fetched
    subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-deps", "-q",
                    str(SOURCE_DIR)], check=True, env=env, cwd=tmp_path, capture_output=True)
    probe = ("import velmora, sys; b = velmora.read(sys.argv[1]); r = b.solve(sys.argv[2]);"
             "r.plot(sys.argv[3]); print(velmora.__file__); print(r.to_json(), end='')")
    chart = tmp_path / "chart.svg"
    out = subprocess.run([python, "-c", probe, str(EXAMPLE), str(EXAMPLE_CASE), str(chart)],
                         check=True, env=env, cwd=tmp_path, capture_output=True, text=True).stdout
    where, document = out.split("\n", 1)
    assert where.startswith(str(env_dir))
    result = velmora.read(EXAMPLE).solve(EXAMPLE_CASE)
    assert document == result.to_json()
    # The chart plug-in came along: the installed module draws the chart files of the build's.
    result.plot(tmp_path / "build.svg")
    assert chart.read_bytes() == (tmp_path / "build.svg").read_bytes()
    stubs = list(env_dir.glob("lib/python3*/site-packages/velmora-stubs/__init__.pyi"))
    assert stubs and (stubs[0].parent / "py.typed").exists()
    if importlib.util.find_spec("mypy") is not None:  # the installed stubs serve mypy too
        done = run_mypy(python, sorted((SOURCE_DIR / "examples").glob("*.py")), tmp_path, env)
        assert done.returncode == 0, done.stdout + done.stderr
