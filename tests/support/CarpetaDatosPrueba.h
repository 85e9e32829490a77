#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// A data folder of the test's own: KANTELO_DATOS names it while the object
// lives, and whatever it named before comes back when the object goes.
class CarpetaDatosPrueba : public QTemporaryDir {
public:
    CarpetaDatosPrueba();
    ~CarpetaDatosPrueba();
    CarpetaDatosPrueba(const CarpetaDatosPrueba &) = delete;
    CarpetaDatosPrueba &operator=(const CarpetaDatosPrueba &) = delete;

    // The tax authority's test certificate and key copied in as sat.cer and
    // sat.key.
    bool ConSelloSAT() const;

private:
    QByteArray m_antes;
    bool m_habia;
};
