# Other Python threads run while VELMORA computes (the GIL is released), VELMORA's own state is
# used by one call at a time, and processes forked after the parent computed run studies of
# their own with the bits of the parent's.
import concurrent.futures
import multiprocessing
import threading
import time

import pytest

import velmora
from conftest import EXAMPLE, SOURCE_DIR, big_sid_text

STUDY = SOURCE_DIR / "examples" / "lattice_boom_study.json"
HOLD = {"node": "1", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]}
TOLERANCES = [0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 0.1, 50.0]


@pytest.fixture(scope="module")
def big(tmp_path_factory):
    path = tmp_path_factory.mktemp("big") / "big.SID_FEM"
    path.write_text(big_sid_text(40, 1500))  # a solve of some 0.1 s or more
    return path


BIG_CASE = {"nodes": [{"node": "n0", "hold": ["TX", "TY", "TZ", "RX", "RY", "RZ"]},
                      {"node": "n39", "FY": 1.0}]}


class Ticker:
    def __init__(self):
        self.ticks = 0
        self.stop = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stop:
            self.ticks += 1
            time.sleep(0.001)

    def during(self, call):
        before = self.ticks
        value = call()
        return value, self.ticks - before

    def ticks_through(self, call, calls=200, seconds=60.0):
        # Repeats the call until the ticker has run clearly more often than once or twice a
        # call, which is all that a call holding the GIL lets through (around its start and its
        # end). How long one call lasts does not matter, so a fast or a loaded machine gives
        # the same verdict; a call that holds the GIL runs into the bounds and fails.
        ticks, made, start = 0, 0, time.perf_counter()
        while made < calls and time.perf_counter() - start < seconds:
            _, n = self.during(call)
            ticks, made = ticks + n, made + 1
            if ticks >= 20 and ticks > 3 * made:
                return True
        return False


def test_a_ticker_keeps_ticking_while_velmora_computes(big):
    ticker = Ticker()
    try:
        body = velmora.read(big)
        res = body.solve(BIG_CASE)
        study = body.study([dict(BIG_CASE, name="a")])
        ticked = {"solve": ticker.ticks_through(lambda: body.solve(BIG_CASE)),
                  "study": ticker.ticks_through(lambda: body.study([dict(BIG_CASE, name="a")]))}
    finally:
        ticker.stop = True
        ticker.thread.join()
    assert ticked == {"solve": True, "study": True}
    assert study["a"].result.q.tobytes() == res.q.tobytes()


def test_threads_on_bodies_of_their_own_get_the_bits_of_one_thread(big):
    bodies = [velmora.read(EXAMPLE) for _ in range(4)]
    alone = [b.study(STUDY, tolerance=t).to_json() for b, t in zip(bodies, TOLERANCES)]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        # The same four bodies, and one more thread reading their arrays meanwhile.
        futures = [pool.submit(lambda b=b, t=t: b.study(STUDY, tolerance=t).to_json())
                   for b, t in zip(bodies, TOLERANCES)]
        phis = [b.phi.tobytes() for b in bodies]
        assert [f.result() for f in futures] == alone
    assert len(set(phis)) == 1


def run_study(tolerance):
    # In a child of the default start method (fork on Linux): the body the parent read.
    return FORKED_BODY.study(STUDY, tolerance=tolerance).to_json()


FORKED_BODY = None


def test_a_process_pool_after_the_parent_computed():
    global FORKED_BODY
    FORKED_BODY = velmora.read(EXAMPLE)
    # The parent computes first, so its worker threads exist when the children are forked.
    alone = [FORKED_BODY.study(STUDY, tolerance=t).to_json() for t in TOLERANCES]
    assert multiprocessing.get_start_method() == "fork"
    with concurrent.futures.ProcessPoolExecutor(4) as pool:
        spread = list(pool.map(run_study, TOLERANCES, timeout=60))
    assert spread == alone
