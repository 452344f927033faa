"""Polling instead of fixed sleeps."""
import time


class WaitTimeout(AssertionError):
    pass


def wait_until(predicate, timeout=10.0, interval=0.1, message=None):
    """Calls predicate until it returns a true value, and returns that value.

    Raises WaitTimeout (an AssertionError, so a test fails with the message)
    when the predicate has not succeeded by the time timeout seconds have
    passed; it is checked once more at the deadline, after the last pause.
    """
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() >= deadline:
            what = message or getattr(predicate, "__name__", "condition")
            raise WaitTimeout(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)
