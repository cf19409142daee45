/*
 * Reads the register header and the open instalments of an inscription, and works out the amounts
 * the debt surveys print. DicCamposLink supplies the table and column names of a module, which are
 * written into the SQL text, while the inscription, module and year are bound as parameters.
 * InscricaoVinculada turns the typed inscription into the value to bind and refuses what cannot be
 * one. Amounts from the origin module, open debts and agreements all end as TValoresLevantamento,
 * with Atual rounded to four places, so they can be added together.
 */
#include "LevantamentoComum.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "TabelasModulo.h"
#include "ValoresParcela.h"

#include <QStringList>

#include <limits>

namespace {

// The modules whose register has no street of its own: the address is the
// taxpayer's main one.
const QStringList levcom_SemLogradouro{QStringLiteral("ZOC"),  QStringLiteral("WEXL"), QStringLiteral("NOCZ"),
                                       QStringLiteral("KOLT"), QStringLiteral("DAV"),  QStringLiteral("DAVZ"),
                                       QStringLiteral("RAKZ")};

// LerCabecalhoLevantamento reads these columns by position, so their order must not change. The
// left joins keep an address whose street type, city or state is missing.
const QString levcom_SQLEnderecoPessoa = QStringLiteral(
    "select tp.DS_TP_LOGRADOURO, se.DS_LOGRADOURO, se.NR_ENDERECO, se.BAIRRO, se.CEP, sm.DS_MUNICIPIO, es.UF\n"
    "from ROJ_ENDERECO se\n"
    "  left join ROJ_TP_LOGRADOURO tp on (tp.ID_TP_LOGRADOURO = se.ID_TP_LOGRADOURO)\n"
    "  left join ROJ_MUNICIPIO sm on (sm.ID_MUNICIPIO = se.ID_MUNICIPIO)\n"
    "  left join ROJ_ESTADO es on (es.ID_ESTADO = sm.ID_ESTADO)\n"
    "where se.ID_PESSOA = :PESSOA and se.PRINCIPAL = 1");

// Also read by position: the first three columns make up the street, then come district, city and
// state.
const QString levcom_SQLLogradouro = QStringLiteral(
    "select PREFIXO, TITULO, NOME, BAIRRO, CIDADE, ESTADO from PROC_DRYX_ENDERECOS(:CODIGO)");

// Unpaid instalments still in the origin module (the data table's rows of
// the inscription, their carnês and instalments, by the module's table
// description: fixed names of the program, never the clerk's text).
const QString levcom_SQLOrigem = QStringLiteral(
    "select a.REFERENCIAL as REFERENCIALCARNE, a.AVISO,\n"
    "  substring(coalesce(a.COMPETENCIA_BASE, a.COMPETENCIA) from 1 for 4) as ANO,\n"
    "  c.DESCRICAO as TRIBUTO, b.REFERENCIAL, b.VENCIMENTO, b.PARCELA, b.VALOR as VALORINICIAL\n"
    "from %1 d\n"
    "  join %2 a on (a.REFERENCIAL_DADOS = d.%3)\n"
    "  join %4 b on (b.REFERENCIAL_CARNE = a.REFERENCIAL)\n"
    "  join ZEQ_TRIBUTOS c on (c.TRIBUTO = a.TRIBUTO and c.MODULO = :MODULO)\n"
    "  left join ZEQ_TRIBUTOS_DETALHES e on (e.TRIBUTO = a.TRIBUTO and e.COMPETENCIA = a.COMPETENCIA)\n"
    "where d.%5 = :INSCRICAO\n"
    "  and b.PARCELA > 0 and b.STATUS in (0, 3, 7)\n"
    "  and a.STATUS >= 1 and a.STATUS < 6\n"
    "  and ((e.PAG_VOLUNTARIO = 'N') or (e.PAG_VOLUNTARIO is null))\n"
    "  and %6\n"
    "order by a.REFERENCIAL, 3, b.PARCELA");

// No data rows of future years, for the modules kept per year.
const QString levcom_SQLCompetencia = QStringLiteral("substring(d.COMPETENCIA from 1 for 4) <= :ANO");

// A null value gives a null string, not just an empty one; levcom_Endereco relies on the
// difference for the postal code.
QString levcom_Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// "rua, número - bairro - Cep: cep - cidade/estado", as the header prints it.
QString levcom_Endereco(const QStringList &rua, const QString &numero, const QString &bairro, const QString &cep,
                        const QString &cidade, const QString &estado)
{
    // Empty parts are dropped so that the join leaves no double spaces: "Rua", "" and "Azul" give
    // "Rua Azul".
    QStringList partes;
    for (const QString &parte : rua) {
        if (!parte.isEmpty())
            partes.append(parte);
    }
    // The separators stay even when a piece is empty. Street "Rua Azul", number 10 and district
    // Centro give "Rua Azul,10 - Centro".
    QString texto = partes.join(QLatin1Char(' ')) + QLatin1Char(',') + numero + QStringLiteral(" - ") + bairro;
    // Tests for null, not for empty: a null code drops the label, an empty one prints "Cep: " with
    // nothing after it.
    if (!cep.isNull())
        texto += QStringLiteral(" - Cep: ") + cep;
    texto += QStringLiteral(" - ") + cidade + QLatin1Char('/') + estado;
    // A longer address loses its end, so the state and city go first.
    return texto.left(255);
}

// The postal code column of the register; none for the others.
QString levcom_ColunaCep(const QString &modulo)
{
    if (modulo == QLatin1String("IPTU"))
        return QStringLiteral("I010");
    if (modulo == QLatin1String("PONF"))
        return QStringLiteral("M022");
    // Empty tells LerCabecalhoLevantamento to leave CEP out of the select and not to ask the row
    // for it.
    return QString();
}

} // namespace

// Adds without rounding: Atual is summed as each instalment rounded it. A new amount in the type
// must be added here too, or the group totals would miss it.
TValoresLevantamento &TValoresLevantamento::operator+=(const TValoresLevantamento &outro)
{
    Inicial += outro.Inicial;
    Aditamento += outro.Aditamento;
    Correcao += outro.Correcao;
    Multa += outro.Multa;
    Juros += outro.Juros;
    Atual += outro.Atual;
    Abatimentos += outro.Abatimentos;
    return *this;
}

// Works on a copy, so neither operand changes, and reuses += so that the list of amounts is kept
// in one place.
TValoresLevantamento TValoresLevantamento::operator+(const TValoresLevantamento &outro) const
{
    TValoresLevantamento soma = *this;
    soma += outro;
    return soma;
}

// Gives an int for ZOC and the text unchanged for the other modules. Both refusals are thrown as
// ERecusa, so callers get either a value they can bind or an exception.
QVariant InscricaoVinculada(const QString &modulo, const QString &inscricao)
{
    // A description without a main table marks the module as unknown. This comes before the
    // shortcut for text inscriptions, so they are checked as well.
    if (DicCamposLink(modulo).Tabela_Principal.isEmpty())
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Módulo %1 desconhecido.").arg(modulo));
    if (modulo != QLatin1String("ZOC"))
        return inscricao;
    bool ok = false;
    // Read as 64 bits first, so that 3000000000 is refused by the range check and not cut by the
    // cast below. " 42 " gives 42 and 0 passes; "", "12a" and "-1" are refused.
    const qlonglong numero = inscricao.trimmed().toLongLong(&ok);
    if (!ok || numero < 0 || numero > std::numeric_limits<int>::max())
        throw ERecusa(QStringLiteral("Aviso"),
                      QStringLiteral("A Inscrição do módulo ZOC deve ser um número inteiro."));
    return static_cast<int>(numero);
}

// Finds the register row and its owner, then the address by one of two ways: the person's main
// address for the modules in levcom_SemLogradouro, the register's own street for the others.
// Without a register row the header comes back as built; without an address row only Endereco
// stays unfilled.
TCabecalhoLevantamento LerCabecalhoLevantamento(const QString &modulo, const QString &inscricao)
{
    TCabecalhoLevantamento cabecalho;
    // Done before any SQL is put together, so an unknown module is refused here and never yields a
    // query with an empty table name.
    const QVariant valor = InscricaoVinculada(modulo, inscricao);
    const TDicInfo dic = DicCamposLink(modulo);
    const bool semLogradouro = levcom_SemLogradouro.contains(modulo);
    // The register's own columns, named by the module's table description.
    const QString campoInscricao = modulo == QLatin1String("ZOC") ? dic.Pessoa : dic.Campo_Ident;
    const QString cep = levcom_ColunaCep(modulo);
    QString sql = QStringLiteral("select a.%1 as INSCRICAO, a.%2 as PESSOA, b.NOME_RAZAO")
                      .arg(dic.Campo_Ident, dic.Pessoa);
    // These columns are asked for only where the street branch below will read them.
    if (!semLogradouro)
        sql += QStringLiteral(", a.%1 as LOGRADOURO, a.%2 as NUMERO").arg(dic.Ref_Logra, dic.Numero);
    if (!cep.isEmpty())
        sql += QStringLiteral(", a.%1 as CEP").arg(cep);
    // The left join keeps a register whose person is missing; the name is then empty. For ZOC the
    // filter is on the person column while INSCRICAO still selects Campo_Ident, so the number
    // returned may differ from the one given.
    sql += QStringLiteral("\nfrom %1 a left join ROJ_PESSOA b on (b.ID_PESSOA = a.%2)\nwhere a.%3 = :INSCRICAO")
               .arg(dic.Tabela_Principal, dic.Pessoa, campoInscricao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql + QStringLiteral(" $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("INSCRICAO"), valor);
    consulta.Executar();
    if (!consulta.Proximo())
        return cabecalho;
    cabecalho.Encontrado = true;
    // Trimmed before the cut, so leading blanks do not use up the 20 characters.
    cabecalho.Inscricao = levcom_Texto(consulta.Valor(QStringLiteral("INSCRICAO"))).left(20);
    cabecalho.Nome = levcom_Texto(consulta.Valor(QStringLiteral("NOME_RAZAO"))).left(50);
    const QString cepRegistro = cep.isEmpty() ? QString() : levcom_Texto(consulta.Valor(QStringLiteral("CEP")));
    if (semLogradouro) {
        TConsulta endereco(AliasPadrao);
        endereco.Preparar(levcom_SQLEnderecoPessoa);
        endereco.Vincular(QStringLiteral("PESSOA"), consulta.Valor(QStringLiteral("PESSOA")));
        endereco.Executar();
        // Only the first main address counts. Here a null postal code drops the label, unlike in
        // the street branch below.
        if (endereco.Proximo()) {
            cabecalho.Endereco = levcom_Endereco(
                {levcom_Texto(endereco.Valor(0)), levcom_Texto(endereco.Valor(1))}, levcom_Texto(endereco.Valor(2)),
                levcom_Texto(endereco.Valor(3)), levcom_Texto(endereco.Valor(4)), levcom_Texto(endereco.Valor(5)),
                levcom_Texto(endereco.Valor(6)));
        }
        return cabecalho;
    }
    TConsulta rua(AliasPadrao);
    rua.Preparar(levcom_SQLLogradouro);
    rua.Vincular(QStringLiteral("CODIGO"), consulta.Valor(QStringLiteral("LOGRADOURO")));
    rua.Executar();
    // The postal code has three cases: no such column gives null and no label; a null in the
    // column becomes "" and leaves the label with nothing after it; otherwise the code is printed.
    if (rua.Proximo()) {
        // A register without a postal code column prints none.
        cabecalho.Endereco = levcom_Endereco(
            {levcom_Texto(rua.Valor(0)), levcom_Texto(rua.Valor(1)), levcom_Texto(rua.Valor(2))},
            levcom_Texto(consulta.Valor(QStringLiteral("NUMERO"))), levcom_Texto(rua.Valor(3)),
            cep.isEmpty() ? QString() : cepRegistro.isNull() ? QStringLiteral("") : cepRegistro,
            levcom_Texto(rua.Valor(4)), levcom_Texto(rua.Valor(5)));
    }
    return cabecalho;
}

// Gives the fine, interest and correction of one instalment on the date `data`. `parcela` is the
// key of the instalment, which LerOrigemLevantamento takes from REFERENCIAL, not its number within
// the carnê.
TAcrescimos Acrescimos(const QString &sistema, int parcela, const QDate &vencimento, const QDate &data)
{
    TAcrescimos acrescimos;
    // Due on the survey date is not yet overdue: a due date of 10 March counts from 11 March.
    // Validity is tested first because an invalid QDate sorts before the valid ones and would pass
    // as overdue.
    if (!vencimento.isValid() || vencimento >= data)
        return acrescimos;
    acrescimos.Vencida = true;
    const TValoresParcela valores = CalculaValores(sistema, data, parcela);
    acrescimos.Multa = valores.Multa;
    acrescimos.Juros = valores.Juros;
    acrescimos.Correcao = valores.Correcao;
    return acrescimos;
}

// `fracaoPaga` is a fraction of 1, `porcentagens` is in percent, and `valores` is an amount added
// as it is. With total 200, fraction 0.25, 10 percent and 5: 50 paid, 150 unpaid, 15 discount, 70
// in all.
double AbatimentosPagamentos(double total, double fracaoPaga, double porcentagens, double valores)
{
    const double pago = RoundDec(total * fracaoPaga, 2);
    const double naoPago = RoundDec(total * (1 - fracaoPaga), 2);
    // The percentage applies to the unpaid part alone, so what was already paid is not discounted
    // again.
    const double desconto = RoundDec(naoPago * (porcentagens / 100), 2);
    return pago + desconto + valores;
}

QDate DataDoLevantamento(const TOpcoesLevantamento &opcoes)
{
    return opcoes.DataServidor.isValid() ? opcoes.DataServidor : ServerToday();
}

// Lists the open instalments ordered by carnê, year and instalment number, so a caller can detect
// a new group by comparing neighbours. No rows give an empty list.
QList<TParcelaOrigemLevantamento> LerOrigemLevantamento(const TOpcoesLevantamento &opcoes)
{
    const TDicInfo dic = DicCamposLink(opcoes.Modulo);
    // Fetched once, so the year filter and each row's additions use the same day even if midnight
    // passes during the reading.
    const QDate data = DataDoLevantamento(opcoes);
    static const QStringList semCompetencia{QStringLiteral("ZOC"), QStringLiteral("WEXL"), QStringLiteral("DAV"),
                                            QStringLiteral("KOLT")};
    // The listed modules get the neutral condition 0=0 in place of the year limit.
    const bool porAno = !semCompetencia.contains(opcoes.Modulo);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(levcom_SQLOrigem.arg(dic.Tabela_Dados, dic.Tabela_Carnes, dic.Campo_Dados_Ref, dic.Tabela_Parcelas,
                                          dic.Campo_Ident, porAno ? levcom_SQLCompetencia : QStringLiteral("0=0")));
    consulta.Vincular(QStringLiteral("MODULO"), opcoes.Modulo);
    consulta.Vincular(QStringLiteral("INSCRICAO"), InscricaoVinculada(opcoes.Modulo, opcoes.Inscricao));
    // :ANO is in the SQL only when the year condition is, so it is bound under the same test. It
    // is bound as text because it is compared with a substring.
    if (porAno)
        consulta.Vincular(QStringLiteral("ANO"), QString::number(data.year()));
    consulta.Executar();
    QList<TParcelaOrigemLevantamento> parcelas;
    while (consulta.Proximo()) {
        TParcelaOrigemLevantamento p;
        p.Carne = levcom_Texto(consulta.Valor(QStringLiteral("REFERENCIALCARNE")));
        p.Ano = levcom_Texto(consulta.Valor(QStringLiteral("ANO")));
        p.Tributo = levcom_Texto(consulta.Valor(QStringLiteral("TRIBUTO")));
        p.Aviso = levcom_Texto(consulta.Valor(QStringLiteral("AVISO")));
        p.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
        p.Vencimento = DataLevantamento(consulta.Valor(QStringLiteral("VENCIMENTO")));
        // Takes the REFERENCIAL key, not PARCELA, which is only the number shown.
        const TAcrescimos a =
            Acrescimos(opcoes.Modulo, consulta.Valor(QStringLiteral("REFERENCIAL")).toInt(), p.Vencimento, data);
        p.Vencida = a.Vencida;
        p.Valores.Inicial = consulta.Valor(QStringLiteral("VALORINICIAL")).toDouble();
        p.Valores.Multa = a.Multa;
        p.Valores.Juros = a.Juros;
        p.Valores.Correcao = a.Correcao;
        // 100 plus 2 fine, 1.5 interest and 0.25 correction gives 103.75; rounding to four places
        // removes binary residue from the sum. Aditamento and Abatimentos are not set for these
        // instalments.
        p.Valores.Atual = RoundDec(p.Valores.Inicial + a.Multa + a.Juros + a.Correcao, 4);
        parcelas.append(p);
    }
    return parcelas;
}

// A null gives an invalid date, which Acrescimos takes as not overdue. The time of a timestamp is
// dropped, so due dates compare by whole days.
QDate DataLevantamento(const QVariant &valor)
{
    if (valor.isNull())
        return QDate();
    return valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
}

// Reads the current row, so the caller must have moved to one with Proximo. The query must return
// the nine columns under these names; a null amount counts as zero.
TValoresLevantamento ValoresAbertoLevantamento(const TConsulta &consulta)
{
    TValoresLevantamento v;
    v.Inicial = consulta.Valor(QStringLiteral("VALORINICIAL")).toDouble();
    v.Aditamento = consulta.Valor(QStringLiteral("ADITAMENTO")).toDouble();
    v.Correcao = consulta.Valor(QStringLiteral("CORRECAO")).toDouble();
    v.Multa = consulta.Valor(QStringLiteral("MULTA")).toDouble();
    v.Juros = consulta.Valor(QStringLiteral("JUROS")).toDouble();
    // Must come before Abatimentos, which is worked out on it. A negative amendment lowers it: 100
    // - 10 + 2 + 3 + 1 gives 96.
    v.Atual = RoundDec(v.Inicial + v.Aditamento + v.Correcao + v.Multa + v.Juros, 4);
    v.Abatimentos = AbatimentosPagamentos(v.Atual, consulta.Valor(QStringLiteral("FRACAO")).toDouble(),
                                          consulta.Valor(QStringLiteral("PORCENTAGENS")).toDouble(),
                                          consulta.Valor(QStringLiteral("VALORES")).toDouble());
    return v;
}

// The agreement's counterpart of ValoresAbertoLevantamento, fed with the result of Acrescimos
// instead of a row. Aditamento and Abatimentos are left as built, so Atual is the initial amount
// plus the three additions.
TValoresLevantamento ValoresAcordoLevantamento(double inicial, const TAcrescimos &acrescimos)
{
    TValoresLevantamento v;
    v.Inicial = inicial;
    v.Multa = acrescimos.Multa;
    v.Juros = acrescimos.Juros;
    v.Correcao = acrescimos.Correcao;
    v.Atual = RoundDec(v.Inicial + acrescimos.Multa + acrescimos.Juros + acrescimos.Correcao, 4);
    return v;
}
