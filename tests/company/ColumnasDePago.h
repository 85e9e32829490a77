#pragma once

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"

#include <QTest>

// The payment series and folder of SUCURSALES come with a later schema
// step than the one the test databases are made with.
inline void AgregarColumnasDePago()
{
    using namespace Qt::StringLiterals;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    for (const DefColumna &columna :
         {DefColumna{u"SERIEPAGO"_s, u"varchar(10)"_s}, DefColumna{u"RUTAPAG"_s, u"varchar(200)"_s}}) {
        const SondaColumna sonda = dialecto.ProbarColumna(db, u"SUCURSALES"_s, columna.nombre);
        QVERIFY(sonda.ok);
        if (!sonda.existe)
            for (const QString &sql : dialecto.SentenciasAgregarColumna(u"SUCURSALES"_s, columna))
                QVERIFY2(Ejecutar(sql), qPrintable(sql));
    }
}

// The taxpayer's CURP, reference, denomination and printout attribute come
// with later schema steps too.
inline void AgregarColumnasDeEmpresa()
{
    using namespace Qt::StringLiterals;
    for (const QString &columna : {u"CURP VARCHAR(20)"_s, u"REFERENCIA VARCHAR(50)"_s,
                                   u"DENOMINACION VARCHAR(300)"_s, u"FacAtrAdquirente VARCHAR(10)"_s})
        QVERIFY(Ejecutar(u"ALTER TABLE VARSIS ADD "_s + columna));
}
