/**
 * A host activity for the bridge test: records what the library calls, answers the network
 * query as told, and throws on request. Its constructor must never run (the library calls the
 * host methods on a bare instance).
 */
public class BridgeProbeHost {
    public static final StringBuilder calls = new StringBuilder();
    public static boolean online = false;
    public static boolean constructed = false;
    public static String lastArgument = "";

    public BridgeProbeHost() { constructed = true; }

    public void hostEventType2(String command, String argument) {
        if (command.equals("THROW")) throw new IllegalStateException("host failure");
        lastArgument = argument;
        calls.append("event ").append(command).append(" [").append(argument).append("]\n");
    }

    public boolean hostGetNetworkStatus() { return online; }

    public void hostKaRate(String message, long handle) {
        calls.append("rate [").append(message).append("] ").append(handle).append('\n');
    }

    public static String takeCalls() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }
}
