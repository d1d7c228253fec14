// A client of the installed library: converts 5 kilometers to miles.
#include <tesmara/converter.h>

#include <QTextStream>

int main()
{
    const Tesmara::Value distance(5, QStringLiteral("km"));
    const Tesmara::Value miles = distance.convertTo(QStringLiteral("mi"));
    QTextStream(stdout) << miles.toString() << '\n'; // 3.10686 miles
    return miles.isValid() ? 0 : 1;
}
