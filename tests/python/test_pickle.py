# Body, Result and Study pickle: a body by its file's path and bytes, results and studies by
# their numbers, so that what arrives gives the same bits; studies spread over a process pool
# (the default start method, after the parent computed) give those of running them one by one.
import concurrent.futures
import pickle

import pytest

import velmora
from conftest import EXAMPLE, EXAMPLE_CASE, SOURCE_DIR

STUDY = SOURCE_DIR / "examples" / "lattice_boom_study.json"
TOLERANCES = [0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 0.1, 50.0]


def same_result(a, b):
    return (a.to_json(0.5) == b.to_json(0.5) and a.q.tobytes() == b.q.tobytes()
            and a.displacement.tobytes() == b.displacement.tobytes()
            and a.case == b.case and a.warnings == b.warnings and a.reactions == b.reactions)


def same_study(a, b):
    return (a.to_json(1.0) == b.to_json(1.0) and a.to_csv() == b.to_csv()
            and a.selection == b.selection and a.per_case == b.per_case
            and [c.messages for c in a.cases] == [c.messages for c in b.cases]
            and all(x.errors.tobytes() == y.errors.tobytes() for x, y in zip(a.cases, b.cases)))


def test_a_round_trip_gives_the_same_bits(tmp_path, monkeypatch):
    body = velmora.read(EXAMPLE)
    res, study = body.solve(EXAMPLE_CASE), body.study(STUDY)
    for proto in (2, pickle.HIGHEST_PROTOCOL):
        b2 = pickle.loads(pickle.dumps(body, proto))
        assert b2.phi.tobytes() == body.phi.tobytes() and b2.names == body.names
        assert b2.file == body.file and b2.warnings == body.warnings
        assert same_result(pickle.loads(pickle.dumps(res, proto)), res)
        assert same_study(pickle.loads(pickle.dumps(study, proto)), study)
    # A study's case results, and their reports, come back the same.
    s2 = pickle.loads(pickle.dumps(study))
    monkeypatch.chdir(tmp_path)
    study["spin"].result.write_report("a.MPF")
    s2["spin"].result.write_report("b.MPF")
    assert (tmp_path / "a.MPF").read_text()[16:] == (tmp_path / "b.MPF").read_text()[16:]


def test_a_pickle_travels_without_its_file(tmp_path):
    path = tmp_path / "boom.SID_FEM"
    path.write_bytes(EXAMPLE.read_bytes())
    body = velmora.read(path)
    res = body.solve(EXAMPLE_CASE)
    data_b, data_r = pickle.dumps(body), pickle.dumps(res)
    path.unlink()
    b2, r2 = pickle.loads(data_b), pickle.loads(data_r)
    assert b2.file == "boom.SID_FEM" and b2.Ke.tobytes() == body.Ke.tobytes()
    assert same_result(r2, res)
    # ... and on again from where it arrived.
    assert same_result(pickle.loads(pickle.dumps(r2)), res)
    assert pickle.loads(pickle.dumps(b2)).phi.tobytes() == body.phi.tobytes()
    # A file changed or gone since it was read is not pickled as if it were the body's.
    with pytest.raises(pickle.PicklingError, match="cannot be read again"):
        pickle.dumps(body)
    path.write_bytes(EXAMPLE.read_bytes() + b"\n")
    with pytest.raises(pickle.PicklingError, match="changed since it was read"):
        pickle.dumps(body)


def study_of(body, tolerance):
    return body.study(STUDY, tolerance=tolerance)


def test_studies_in_a_process_pool_after_the_parent_computed():
    body = velmora.read(EXAMPLE)
    alone = [study_of(body, t) for t in TOLERANCES]  # the parent's workers exist now
    with concurrent.futures.ProcessPoolExecutor(4) as pool:
        spread = list(pool.map(study_of, [body] * len(TOLERANCES), TOLERANCES, timeout=120))
    assert all(same_study(a, b) for a, b in zip(spread, alone))
    assert [s.tolerance for s in spread] == TOLERANCES
