package org.gamehost.test;

/**
 * Test double for the engine's JNI support: remembers what C++ passed to it, and calls a native
 * method back from a Java thread of its own, the way the game's Java part reports to C++.
 */
public final class JniProbe {
    private static String lastText;
    private static int lastNumber;

    private JniProbe() {}

    public static synchronized void record(String text, int number) {
        lastText = text;
        lastNumber = number;
    }

    public static synchronized String lastText() {
        return lastText;
    }

    public static synchronized int lastNumber() {
        return lastNumber;
    }

    /** Bound by the test with RegisterNatives. */
    private static native void report(String text, int number);

    /** Calls report on a new Java thread; returns once that thread has ended. */
    public static void reportFromNewThread(String text, int number) throws InterruptedException {
        Thread reporter = new Thread(() -> report(text, number), "JniProbe reporter");
        reporter.start();
        reporter.join();
    }
}
