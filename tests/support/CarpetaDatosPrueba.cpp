/*
 * Points KANTELO_DATOS at a temporary folder for the object's life. The constructor remembers
 * whether the variable was set and to what, so the destructor can restore it or unset it.
 */
#include "CarpetaDatosPrueba.h"

#include "FabricaCertificados.h"

#include <QFile>

using namespace Qt::StringLiterals;

CarpetaDatosPrueba::CarpetaDatosPrueba()
    : m_antes(qgetenv("KANTELO_DATOS")), m_habia(qEnvironmentVariableIsSet("KANTELO_DATOS"))
{
    // The variable changes only if the folder was created.
    if (isValid())
        qputenv("KANTELO_DATOS", QFile::encodeName(path()));
}

CarpetaDatosPrueba::~CarpetaDatosPrueba()
{
    if (m_habia)
        qputenv("KANTELO_DATOS", m_antes);
    else
        qunsetenv("KANTELO_DATOS");
}

bool CarpetaDatosPrueba::ConSelloSAT() const
{
    // This fails if either copy fails; QFile::copy never overwrites an existing file.
    return QFile::copy(FabricaCertificados::CerSAT(), filePath(u"sat.cer"_s)) &&
           QFile::copy(FabricaCertificados::KeySAT(), filePath(u"sat.key"_s));
}
