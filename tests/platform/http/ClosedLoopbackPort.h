#pragma once
// A loopback port on which nothing listens: bound to an ephemeral port, then released, so a
// connection to it is refused at once.
int ClosedLoopbackPort();
