"""Polling instead of fixed sleeps."""
import time


class WaitTimeout(AssertionError):
    pass


def wait_until(predicate, timeout=10.0, interval=0.1, message=None):
    """Calls predicate until it returns a true value, and returns that value.

    Raises WaitTimeout (an AssertionError, so a test fails with the message)
    when timeout seconds pass first. The predicate is always called at least
    once more after the deadline, so a slow last poll is not lost.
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
