# Builds the Python module velmora for `pip install --no-build-isolation .`: CMake configures
# VELMORA without tests, benchmarks and fuzzers, with this interpreter and the system's pybind11,
# and builds only the module and (where Qt's development files are there) the chart plug-in,
# from the project's sources; nothing is downloaded.
# VELMORA_BUILD_DIR names an existing CMake build folder to build the module in instead (its
# own configuration then holds). The type stubs go beside it as the stub-only package velmora-stubs.
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent


def version():
    text = (HERE / "CMakeLists.txt").read_text()
    return re.search(r"project\(velmora VERSION ([0-9.]+)", text).group(1)


class cmake_build_ext(build_ext):
    def build_extension(self, ext):
        import pybind11

        target = Path(self.get_ext_fullpath(ext.name)).resolve()
        given = os.environ.get("VELMORA_BUILD_DIR")
        build = Path(given).resolve() if given else Path(self.build_temp).resolve() / "cmake"
        if not (build / "CMakeCache.txt").exists():
            configure = ["cmake", "-S", str(HERE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                         "-DVELMORA_BUILD_TESTS=OFF",
                         "-DVELMORA_BUILD_BENCH=OFF", "-DVELMORA_BUILD_FUZZ=OFF",
                         "-DVELMORA_WITH_PYTHON=ON", "-DPython3_EXECUTABLE=" + sys.executable,
                         "-Dpybind11_DIR=" + pybind11.get_cmake_dir()]
            if shutil.which("ninja"):
                configure += ["-G", "Ninja"]
            # With Qt's development files the chart plug-in is built too (Result.plot to a
            # file needs it); without them the module alone, and charts go to matplotlib only.
            if subprocess.call(configure + ["-DVELMORA_WITH_QT=ON"]) != 0:
                shutil.rmtree(build)
                subprocess.check_call(configure + ["-DVELMORA_WITH_QT=OFF"])
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(min(os.cpu_count() or 1, 4))
        targets = ["velmora_python"]
        cache = (build / "CMakeCache.txt").read_text()
        with_plugin = re.search(r"^VELMORA_WITH_QT:BOOL=ON$", cache, re.M) is not None
        if with_plugin:
            targets.append("velmora_plot")
        subprocess.check_call(["cmake", "--build", str(build), "--target", *targets,
                               "--parallel", jobs])
        built = sorted((build / "python").glob("velmora*.so"))
        if not built:
            sys.exit("velmora: the build made no module in " + str(build / "python"))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built[0], target)
        # The chart plug-in in a folder of its own beside the module, where the module looks.
        plugins = target.parent / "velmora_plugins"
        if with_plugin and (build / "libvelmora_plot.so").exists():
            plugins.mkdir(exist_ok=True)
            shutil.copy2(build / "libvelmora_plot.so", plugins / "libvelmora_plot.so")
        # The stubs, as a stub-only package (a single module cannot carry py.typed).
        stubs = target.parent / "velmora-stubs"
        stubs.mkdir(exist_ok=True)
        shutil.copy2(HERE / "python" / "velmora.pyi", stubs / "__init__.pyi")
        shutil.copy2(HERE / "python" / "py.typed", stubs / "py.typed")


setup(
    version=version(),
    ext_modules=[Extension("velmora", sources=[])],
    cmdclass={"build_ext": cmake_build_ext},
)
