# A Study behaves as a mapping of its cases, a Result has its mode table as a structured array,
# both give their CSV tables as pandas DataFrames (to the bit), and all three show themselves in
# a notebook.
import csv
import io
import sys

import numpy as np
import pytest

import velmora
from conftest import EXAMPLE, EXAMPLE_CASE, SOURCE_DIR

STUDY = SOURCE_DIR / "examples" / "lattice_boom_study.json"


@pytest.fixture(scope="module")
def body():
    return velmora.read(EXAMPLE)


@pytest.fixture(scope="module")
def result(body):
    return body.solve(EXAMPLE_CASE)


@pytest.fixture(scope="module")
def study(body):
    return body.study(STUDY)


def test_a_study_is_a_mapping_of_its_cases_in_file_order(study):
    assert list(study) == study.names == study.keys() == ["gravity", "tip_force", "spin"]
    assert "spin" in study and "wind" not in study and 3 not in study
    assert [(n, c.name) for n, c in study.items()] == [(n, n) for n in study.names]
    assert [c.name for c in study.values()] == study.names
    assert dict(study.items())["spin"].keep_modes == study["spin"].keep_modes
    with pytest.raises(KeyError):
        study["wind"]


def test_the_structured_mode_table(result, body):
    m = result.modes
    assert m.dtype.names == ("mode", "q", "percent", "rank") and len(m) == body.modes
    assert m["mode"].tolist() == list(range(1, body.modes + 1))
    assert m["q"].tobytes() == result.q.tobytes()
    assert m["percent"].tobytes() == result.percent.tobytes()
    assert m["rank"].tolist() == [r or 0 for r in result.rank]
    with pytest.raises(ValueError):
        m.setflags(write=True)
    # A mode of q = 0 has rank 0.
    tiny = body.solve({"nodes": [{"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                                 {"node": "5101", "FX": 1.0}]})
    assert [r or 0 for r in tiny.rank] == tiny.modes["rank"].tolist()


def csv_rows(text):
    return list(csv.reader(io.StringIO(text)))


def test_dataframes_are_the_csv_tables_to_the_bit(result, study):
    pd = pytest.importorskip("pandas", reason="pandas (python3-pandas) is not installed")
    for obj in (result, study):
        rows = csv_rows(obj.to_csv())
        df = obj.to_dataframe()
        assert isinstance(df, pd.DataFrame)
        assert list(df.columns) == rows[0] and len(df) == len(rows) - 1
        for j, column in enumerate(rows[0]):
            for i, cell in enumerate(r[j] for r in rows[1:]):
                value = df[column].iloc[i]
                if column in ("label", "case"):
                    assert value == cell
                elif cell == "":
                    assert value != value  # NaN
                else:
                    assert float(value) == float(cell) and \
                        np.float64(value).tobytes() == np.float64(float(cell)).tobytes()


def test_without_pandas_the_error_says_what_to_install(result, study, monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas now fails
    for obj, who in ((result, "Result"), (study, "Study")):
        with pytest.raises(ImportError, match=who + r"\.to_dataframe\(\) needs pandas.*"
                                              r"python3-pandas.*to_csv\(\)"):
            obj.to_dataframe()


def test_notebook_views_are_short_and_name_the_model(body, result, study):
    for obj in (body, result, study):
        html = obj._repr_html_()
        assert html.startswith("<div>") and html.endswith("</div>")
        assert "lattice_boom.SID_FEM" in html and len(html) < 5000
    assert "205 nodes, 10 modes" in body._repr_html_()
    assert "%.5g" % body.frequencies[0] in body._repr_html_()
    first = int(np.argmax(result.percent))
    assert result._repr_html_().count("<tr>") == 1 + 10
    assert body.mode_labels[first].strip() in result._repr_html_()
    for c in study.cases:
        assert f">{c.name}<" in study._repr_html_()
    assert "Modes to keep: 1 2 5" in study._repr_html_()


def test_notebook_views_escape_model_text(tmp_path):
    from conftest import sid_text
    path = tmp_path / "a<b>.SID_FEM"
    path.write_text(sid_text(["<i>"], [[0, 0, 0]], [[[1.0], [0.0], [0.0]]], [[1.0]]))
    body = velmora.read(path)
    assert "<b>" not in body._repr_html_().replace("<b>velmora.Body</b>", "")
    assert "a&lt;b&gt;.SID_FEM" in body._repr_html_()
