#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "LayoutDocumento.h"

#include <QRectF>
#include <QString>
#include <QStringList>

// A small stored layout of the benchmarks that render documents: one detail
// band showing the fields named, side by side, kept in
// UVE_RELATORIOS_ESPECIFICOS of KOLT with its kind.
inline void GravarLayoutCamposBench(int id, int tipo, const QString &descricao, const QStringList &campos)
{
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    double esquerda = 0;
    for (const QString &nome : campos) {
        TComponenteLayout campo;
        campo.Tipo = TTipoComponente::Campo;
        campo.Caixa = QRectF(esquerda, 0, 50, 6);
        campo.Campo = nome;
        detalhe.Componentes.append(campo);
        esquerda += 60;
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO) "
                               "values (:ID, 'KOLT', :TIPO, :DESCRICAO, :RELATORIO)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("TIPO"), tipo}, {QStringLiteral("DESCRICAO"), descricao},
                 {QStringLiteral("RELATORIO"), layout.Gravar()}});
}
