/*
 * Builds the title, registration line and address data for an agreement's forecast, and decides
 * from a list of codes whether the report is allowed. SucessorAtual and EnderecoDivida each find
 * an address code with their own query and have prevac_Endereco turn it into street, district,
 * city and state. The functions share no state and can be called in any order.
 */
#include "PrevisaoAcordo.h"

#include "AjudaAcordo.h"
#include "Banco.h"
#include "BancoSQL.h"

#include <QSet>

namespace {

const QString prevac_Modulo = QStringLiteral("PONF");

// The street, district, city and state of an address code.
TEnderecoDivida prevac_Endereco(const QVariant &codigo)
{
    // A null code gives an empty address without a query; a code the procedure returns no row for
    // gives the same.
    TEnderecoDivida e;
    if (codigo.isNull())
        return e;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select NOME, BAIRRO, CIDADE, ESTADO from PROC_DRYX_ENDERECOS(:CODIGO)"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo.toInt());
    consulta.Executar();
    if (consulta.Proximo()) {
        e.Endereco = consulta.Valor(0).toString().trimmed();
        e.Bairro = consulta.Valor(1).toString().trimmed();
        e.Cidade = consulta.Valor(2).toString().trimmed();
        e.Estado = consulta.Valor(3).toString().trimmed();
    }
    return e;
}

} // namespace

bool RelatorioPrevisaoPermitido(const QString &lista, int codigoNormal, int codigoSimulacao, bool simulacao)
{
    const int codigo = simulacao ? codigoSimulacao : codigoNormal;
    const QStringList itens = lista.split(QLatin1Char(','));
    for (const QString &item : itens) {
        bool numero = false;
        // The numero flag matters because toInt yields 0 for text it cannot read: without it, a
        // code 0 would match a blank item. Items are compared as whole numbers, so in "12, 150"
        // the code 150 matches and 15 does not.
        if (item.trimmed().toInt(&numero) == codigo && numero)
            return true;
    }
    return false;
}

QString TituloPrevisao(bool simulacao, const QDate &data, const QString &formula, const QString &usuario)
{
    const QString inicio = simulacao
                               ? QStringLiteral("SIMULAÇÃO DE VALORES PARA O DIA: ") + data.toString(QStringLiteral("dd/MM/yyyy"))
                               : QStringLiteral("Previsão do Acordo");
    return inicio + QStringLiteral("  ") + formula + QStringLiteral("  ") + usuario;
}

QString LinhaInscricao(const QString &inscricao, const QString &modulo)
{
    // Only this module shows predecessors and successors. With predecessor 10, registration "12
    // 34" and successor 20 the line reads "Antecessora: 10  Inscrição: 1234  Sucessora: 20"; for
    // other modules it holds the registration alone.
    const bool empresa = modulo.trimmed() == prevac_Modulo;
    const QString sucessoras = ProcuraInscAnteSuc(inscricao, QStringLiteral("S")).join(u',').remove(u'\'');
    const QString antecessoras = ProcuraInscAnteSuc(inscricao, QStringLiteral("A")).join(u',').remove(u'\'');
    QString linha;
    if (empresa && !antecessoras.isEmpty())
        linha = QStringLiteral("Antecessora: ") + antecessoras;
    // The blanks are removed from a copy, as the searches above need the registration as given.
    QString semBrancos = inscricao;
    semBrancos.remove(u' ');
    linha += QStringLiteral("  Inscrição: ") + semBrancos;
    if (empresa && !sucessoras.isEmpty())
        linha += QStringLiteral("  Sucessora: ") + sucessoras;
    return linha;
}

TSucessorAtual SucessorAtual(int referencialMobiliario)
{
    TSucessorAtual atual;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select m.REFERENCIAL, m.M000, p.NOME_RAZAO, m.M019, m.M015, m.M060 from DRYX_MOBILIARIO m "
        "left join ROJ_PESSOA p on (p.ID_PESSOA = m.M001) where m.REFERENCIAL = :REFERENCIAL_MOB"));
    QVariant rua;
    QSet<int> visitadas;
    int proxima = referencialMobiliario;
    // Follows M060 from one registration to the next until it is null or 0, has no row, or was
    // already visited. The visited set ends a circular chain: with 5 leading to 8 and 8 back to 5,
    // it stops with 8 as the result. If a successor has no row, the last registration found stays.
    while (proxima > 0 && !visitadas.contains(proxima)) {
        visitadas.insert(proxima);
        consulta.Vincular(QStringLiteral("REFERENCIAL_MOB"), proxima);
        consulta.Executar();
        if (!consulta.Proximo())
            break;
        atual.Referencial = consulta.Valor(0).toInt();
        atual.Inscricao = consulta.Valor(1).toString().trimmed();
        atual.Contribuinte = consulta.Valor(2).toString().trimmed();
        atual.Numero = consulta.Valor(3).toString().trimmed();
        rua = consulta.Valor(4);
        proxima = consulta.Valor(5).toInt();
    }
    // Resolved after the loop, so only the last registration's street costs a query.
    const TEnderecoDivida e = prevac_Endereco(rua);
    atual.Endereco = e.Endereco;
    atual.Bairro = e.Bairro;
    atual.Cidade = e.Cidade;
    atual.Estado = e.Estado;
    return atual;
}

TEnderecoDivida EnderecoDivida(int divida)
{
    TConsulta consulta(AliasPadrao);
    // The left joins keep the debt's row even when its property, business or main address is
    // missing; the conditions on D001 tie each register to its own modules.
    consulta.Preparar(QStringLiteral(
        "select d.D001, i.I002, i.I007, m.M015, m.M019, e.ID_ENDERECO, e.NR_ENDERECO from KOLT_LDIVIDA d "
        "left join DRYX_IMOVEIS i on (i.I000 = d.D019 and d.D001 in ('IPTU', 'BLQ')) "
        "left join DRYX_MOBILIARIO m on (m.M000 = d.D019 and d.D001 = 'PONF') "
        "left join ROJ_ENDERECO e on (e.ID_PESSOA = d.D011 and e.PRINCIPAL = 1) "
        "where d.D000 = :DIVIDA"));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Executar();
    if (!consulta.Proximo())
        return {};
    const QString modulo = consulta.Valor(0).toString().trimmed();
    QVariant codigo;
    QString numero;
    if (modulo == QLatin1String("IPTU") || modulo == QLatin1String("BLQ")) {
        codigo = consulta.Valor(1);
        numero = consulta.Valor(2).toString().trimmed();
    } else if (modulo == prevac_Modulo) {
        codigo = consulta.Valor(3);
        numero = consulta.Valor(4).toString().trimmed();
    } else if (!consulta.Valor(5).isNull()) {
        // Other modules use the person's main address, its key shifted by 90000000: 1234 is passed
        // as 90001234. The null test above is needed because a null key would otherwise become
        // 90000000 and be looked up.
        codigo = consulta.Valor(5).toInt() + 90000000;
        numero = consulta.Valor(6).toString().trimmed();
    }
    TEnderecoDivida e = prevac_Endereco(codigo);
    // The house number comes from the debt's query, not the procedure, so it is filled in even
    // when no street was found.
    e.Numero = numero;
    return e;
}
