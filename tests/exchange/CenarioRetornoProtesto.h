/*
 * Brings a lot to the generated state and then plays the notary's side, building or loading an
 * answer file for it. Ler turns the text into lines checked against the lot as it stands in the
 * database, and Aplicar writes those lines back. The last helpers read the resulting columns
 * directly.
 */
#pragma once

#include "CenarioProtesto.h"
#include "RetornoProtesto.h"
#include "Win1252.h"

#include <QMap>

// A generated lot of the three debts of the fixtures (ids 1 to 3, file
// "B9992503.241") and the answers' records made field by field.
class TesteRetornoProtesto : public TesteProtesto
{
protected:
    int LoteGerado()
    {
        const QList<int> dividas = TresDividas();
        EXPECT_EQ(dividas, (QList<int>{1, 2, 3}));
        const int lote = LoteCom(dividas);
        EXPECT_EQ(Gerar(lote).NomeArquivo, QStringLiteral("B9992503.241"));
        return lote;
    }

    // A 600-character record: "1" then each field at its position.
    static QString Registro(const QMap<int, QString> &campos, QChar tipo = u'1')
    {
        QString linha(600, u' ');
        linha[0] = tipo;
        // Positions count from 1, so key 597 with "0005" fills the last four characters. Fields
        // must end by position 600 to keep the record's length. They are applied in ascending
        // position, so where two overlap the later position wins.
        for (auto c = campos.constBegin(); c != campos.constEnd(); ++c)
            linha.replace(c.key() - 1, c.value().size(), c.value());
        return linha;
    }
    // A text file: header, the details, trailer, CR LF each.
    static QString ArquivoTexto(const QList<QMap<int, QString>> &detalhes)
    {
        QString texto = Registro({{2, QStringLiteral("999")}}, u'0') + QStringLiteral("\r\n");
        for (const auto &d : detalhes)
            texto += Registro(d) + QStringLiteral("\r\n");
        // The count includes header and trailer: three details give "0005".
        const QString registros = QStringLiteral("%1").arg(detalhes.size() + 2, 4, 10, QChar(u'0'));
        return texto + Registro({{2, QStringLiteral("999")}, {597, registros}}, u'9') + QStringLiteral("\r\n");
    }
    static QString Fixture(const char *nome) { return TextoArquivoRetornoProtesto(lp_Fixture(nome)); }

    TLeituraRetornoProtesto Ler(TTipoRetornoProtesto tipo, int lote, const QString &texto,
                                const QString &nome = QString())
    {
        // Without a name, the lot's own file name is used with its first letter changed: C for a
        // confirmation, R otherwise.
        const QString arquivo = !nome.isEmpty() ? nome
            : tipo == TTipoRetornoProtesto::Confirmacao ? QStringLiteral("C9992503.241")
                                                        : QStringLiteral("R9992503.241");
        return LerRetornoProtesto(tipo, texto, arquivo, TLotesProtesto::Ler(lote), nullptr);
    }
    TAplicacaoRetornoProtesto Aplicar(TTipoRetornoProtesto tipo, int lote, const TLeituraRetornoProtesto &leitura)
    {
        return AplicarRetornoProtesto(tipo, lote, leitura.Linhas, nullptr);
    }
    int LoteDaDivida(int divida)
    {
        // Contar converts the first value to an integer, so it serves to read an id as well as a
        // count.
        return Contar(QStringLiteral("select ID_PROTESTO from KOLT_PROTESTO_DIVIDA where ID_DIVIDA = %1").arg(divida));
    }
    int SituacaoDoLote(int lote)
    {
        return Contar(QStringLiteral("select TP_LOTE from KOLT_PROTESTO where ID_PROTESTO = %1").arg(lote));
    }
    QVariant ColunaDaDivida(const char *coluna, int divida)
    {
        // A column name cannot be a bound parameter, so it is put into the text. The QVariant lets
        // a test tell null from zero.
        return Banco().Valor(QStringLiteral("select %1 from KOLT_PROTESTO_DIVIDA where ID_DIVIDA = %2")
                                 .arg(QLatin1String(coluna))
                                 .arg(divida));
    }
};
