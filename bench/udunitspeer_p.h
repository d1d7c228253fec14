// UDUNITS-2, where its development package is installed, as a peer: its
// converters between the pairs that the conversion benchmarks measure.
#pragma once

#ifdef TESMARA_BENCH_UDUNITS

#include <udunits2.h>

namespace TesmaraBench
{

class UdunitsPeer
{
public:
    // The peer with its database read, or nullptr when the database does not read.
    static const UdunitsPeer *instance()
    {
        static const UdunitsPeer peer;
        return peer.m_kilometersToMiles && peer.m_celsiusToFahrenheit ? &peer : nullptr;
    }

    const cv_converter *kilometersToMiles() const { return m_kilometersToMiles; }
    const cv_converter *celsiusToFahrenheit() const { return m_celsiusToFahrenheit; }

private:
    UdunitsPeer()
    {
        ut_set_error_message_handler(ut_ignore);
        m_system = ut_read_xml(nullptr);
        if (!m_system)
            return;
        m_kilometersToMiles = converter("km", "mile");
        m_celsiusToFahrenheit = converter("degC", "degF");
    }
    ~UdunitsPeer()
    {
        cv_free(m_kilometersToMiles);
        cv_free(m_celsiusToFahrenheit);
        ut_free_system(m_system);
    }

    cv_converter *converter(const char *from, const char *to) const
    {
        ut_unit *source = ut_parse(m_system, from, UT_ASCII);
        ut_unit *target = ut_parse(m_system, to, UT_ASCII);
        cv_converter *result = source && target ? ut_get_converter(source, target) : nullptr;
        ut_free(source);
        ut_free(target);
        return result;
    }

    ut_system *m_system = nullptr;
    cv_converter *m_kilometersToMiles = nullptr;
    cv_converter *m_celsiusToFahrenheit = nullptr;
};

} // namespace TesmaraBench

#endif
