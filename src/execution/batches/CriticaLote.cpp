/*
 * Runs the checks on a batch's debts and stores what they find: paid fraction, delivery and
 * property addresses, document, taxpayer name, status and parties. The paid fractions and the
 * missing address parts are computed by their own reads, then handed as plain data to Criticar,
 * which touches no table and turns them into flags and log lines. Gravar writes those flags as
 * letters, and Pular reads such letters back to decide whether an item can be left out of a later
 * run. Reads and writes over many items go in groups of bound keys or rows, so the statement text
 * depends on the group's size.
 */
#include "CriticaLote.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "CheckDoc.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Constantes.h"
#include "ExecutorSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Parametros.h"
#include "ParametrosDividas.h"

#include <QHash>
#include <QVariant>

#include <atomic>
#include <iterator>
#include <utility>
#include <cmath>

namespace critica_lote {

// The 34 characters of the list, then the double quote, the apostrophe and
// the grave accent.
const QString Invalidos = QStringLiteral("!@#$%:/\\&*()_+=§£°ºª;,|?^~[]{}<>¢´\"'`");

// f + x - f·x: the fraction paid once another fraction of what is left is
// paid.
double Juntar(double f, double x)
{
    // Equal to 1 - (1 - f)(1 - x), so the order of joining does not matter and fractions between 0
    // and 1 never pass 1. With f = 0.5 and x = 0.2 the result is 0.6: the 0.2 is taken from the
    // half still owed.
    return f + x - f * x;
}

// Keys bound per statement of a read in groups.
constexpr int ChavesPorGrupo = 100;

// The placeholders of a group of n bound keys: ":P0, :P1, ...".
QString Marcas(const QString &prefixo, qsizetype n)
{
    // The numbers start at 0 and must match the names the callers bind, prefix plus index. With n
    // = 0 the text would be empty and an "in ()" invalid; the callers' loops do not run for an
    // empty list, so they never ask for that.
    QStringList marcas;
    for (qsizetype i = 0; i < n; ++i)
        marcas.append(QStringLiteral(":%1%2").arg(prefixo).arg(i));
    return marcas.join(QStringLiteral(", "));
}

// The fractions the paid fractions of a group of n debts are made of, by
// one query: the debt, its kind (1 each carnê's paid fraction: the
// procedure's where the database has it, else the paid instalments over
// all of them; 2 each deduction of origin over the debt's values, where the
// database has KOLT_DEDUCAO; 3 the sum of its deductions) and its value,
// null where there is nothing to divide.
QString SQLFracoes(const TRegrasFracao &regras, qsizetype n)
{
    // Both forms are scalar subqueries on H.REF_ACORDO. In the second, statuses 4 and 5 count as
    // paid, the cast keeps the division from being an integer one, and nullif turns a carnê with
    // no instalments into null instead of a division by zero. One paid out of four gives 0.25.
    const QString acordo =
        regras.ProcedimentoFracaoPaga
            ? QStringLiteral("(select cast(F.FRACAO as double precision) from PROC_FRACAOPAGA(H.REF_ACORDO) F)")
            : QStringLiteral("(select cast(sum(case when P.STATUS in (4, 5) then 1 else 0 end) as double precision) / "
                             "nullif(count(*), 0) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = H.REF_ACORDO)");
    // The kind in the first column tells the reader how to treat each row, since the branches come
    // back mixed. A null TIPO_CARNE counts as 0 and so stays in. The casts give the branches of
    // the union the same column types.
    QString sql = QStringLiteral("select 1, cast(H.REF_DIVIDA as integer), %1 from KOLT_ACORDOS_HISTORICO H join "
                                 "KOLT_CARNES C on (C.REFERENCIAL = H.REF_ACORDO) where H.REF_DIVIDA in (%2) and "
                                 "coalesce(C.TIPO_CARNE, 0) not in (6, 7, 8)")
                      .arg(acordo, Marcas(QStringLiteral("A"), n));
    // The branch must be absent when the table is, or the whole statement would fail to prepare.
    // The code that binds the B placeholders tests this same flag, and the two must stay in step.
    if (regras.DeducoesDeOrigem)
        sql += QStringLiteral(" union all select 2, cast(REF_ORIGEM as integer), cast(DEDUCAO_VALOR as double precision) / "
                              "nullif(cast(coalesce(VLR_ORIGEM, 0) + coalesce(VLR_MULTA, 0) + coalesce(VLR_JUROS, 0) + "
                              "coalesce(VLR_CORRECAO, 0) + coalesce(VLR_JUROS_CONT, 0) as double precision), 0) "
                              "from KOLT_DEDUCAO where REF_ORIGEM in (%1)")
                   .arg(Marcas(QStringLiteral("B"), n));
    sql += QStringLiteral(" union all select 3, cast(ID_DIVIDA as integer), cast(sum(FRACAO_REDUZIR) as double precision) "
                          "from KOLT_DEDUCOES where ID_DIVIDA in (%1) group by ID_DIVIDA")
               .arg(Marcas(QStringLiteral("C"), n));
    return sql;
}

QString Letra(bool achou)
{
    // Pular takes "N" as a clean earlier result, so these letters are shared between writing and
    // reading.
    return achou ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace critica_lote

// Gathers every absent parameter before refusing, so one message names them all. EFENDMTJ, which
// the delivery check also reads, is not demanded here; the constructor of TEnderecoEntregaCritica
// has a default for it.
void TCriticaLote::ConferirParametros()
{
    QStringList faltam;
    for (const char *codigo : {"EFENDLOG", "EFENDNUM", "EFENDBAI", "EFENDCID", "EFENDEST", "EFENDCEP"})
        if (!ParametroExiste(QString::fromLatin1(codigo), QStringLiteral("KOLT"), QString()))
            faltam.append(QStringLiteral("<%1>").arg(QString::fromLatin1(codigo)));
    if (!faltam.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("Parâmetro(s) Essencial(is) para o Pré-ajuizamento não Existe(m).\r\n")
                          + faltam.join(QStringLiteral(", ")));
}

bool TCriticaLote::CaracteresInvalidos(const QString &nome)
{
    for (const QChar c : nome)
        if (critica_lote::Invalidos.contains(c))
            return true;
    return false;
}

bool TCriticaLote::FracoesIguais(double armazenada, double correta)
{
    // Doubles that went through a database and through arithmetic seldom match bit for bit. Both
    // are brought to ten decimals and compared as whole numbers: 0.25 becomes 2500000000, and
    // llround absorbs the noise the multiplication leaves.
    return std::llround(TruncDec(armazenada, 10) * 1e10) == std::llround(TruncDec(correta, 10) * 1e10);
}

// The two catalogue answers choose the text SQLFracoes builds. They are the same for all debts of
// a connection, so a caller with many debts reads them once and passes them on.
TRegrasFracao TRegrasFracao::Ler(const QString &conexao)
{
    TRegrasFracao regras;
    regras.ProcedimentoFracaoPaga = ExisteProcedure(conexao, QStringLiteral("PROC_FRACAOPAGA"));
    regras.DeducoesDeOrigem = ExisteTabela(conexao, QStringLiteral("KOLT_DEDUCAO"));
    regras.Formula = TParametrosDividas::Ler().FormulaCancelamento;
    return regras;
}

double TCriticaLote::FracaoPorAcordos(int divida, const QString &conexao)
{
    // Reads the rules anew at each call, which costs catalogue and parameter lookups; inside a
    // loop use the overload that takes them.
    return FracaoPorAcordos(divida, TRegrasFracao::Ler(conexao), conexao);
}

double TCriticaLote::FracaoPorAcordos(int divida, const TRegrasFracao &regras, const QString &conexao)
{
    return FracoesPorAcordos({divida}, regras, conexao).value(divida);
}

// Returns an entry for each debt asked, 0 when nothing was found. Take a debt with two carnês paid
// 0.5 each, an origin deduction of 0.2 and deductions summing 0.1: the repeated 0.5 is kept once,
// 0.5 and 0.2 join to 0.6, and 0.6 with 0.1 gives 0.64.
QHash<int, double> TCriticaLote::FracoesPorAcordos(const QList<int> &dividas, const TRegrasFracao &regras,
                                                    const QString &conexao)
{
    using namespace critica_lote;
    // Per debt, the agreements' and the origin deductions' fractions joined
    // without repeated values (a carnê without instalments counts as 0),
    // and the sum of its deductions.
    QHash<int, QList<double>> unicas;
    QHash<int, double> deducoes;
    for (qsizetype inicio = 0; inicio < dividas.size(); inicio += ChavesPorGrupo) {
        const QList<int> grupo = dividas.mid(inicio, ChavesPorGrupo);
        TConsulta consulta(conexao);
        consulta.Preparar(SQLFracoes(regras, grupo.size()));
        // Each branch of the union has its own placeholders, so the same debt is bound up to three
        // times and a full group carries up to 300 values.
        for (qsizetype i = 0; i < grupo.size(); ++i) {
            consulta.Vincular(QStringLiteral("A%1").arg(i), grupo.at(i));
            if (regras.DeducoesDeOrigem)
                consulta.Vincular(QStringLiteral("B%1").arg(i), grupo.at(i));
            consulta.Vincular(QStringLiteral("C%1").arg(i), grupo.at(i));
        }
        consulta.Executar();
        while (consulta.Proximo()) {
            const int tipo = consulta.Valor(0).toInt();
            const int divida = consulta.Valor(1).toInt();
            const QVariant valor = consulta.Valor(2);
            // The sum is kept apart from the list: it is joined last and does not take part in the
            // removal of repeated values, even when it equals one of them.
            if (tipo == 3) {
                deducoes[divida] = valor.toDouble();
                continue;
            }
            // Null here means a deduction without value or a debt whose values add up to zero. A
            // null from a carnê is not dropped but enters as 0, which the x > 0 test below leaves
            // out of the joining.
            if (tipo == 2 && valor.isNull())
                continue;
            QList<double> &daDivida = unicas[divida];
            if (!daDivida.contains(valor.toDouble()))
                daDivida.append(valor.toDouble());
        }
    }
    QHash<int, double> fracoes;
    // Walks the debts asked for and not the rows found, so that a debt without agreements or
    // deductions still gets its entry.
    for (const int divida : dividas) {
        double f = 0;
        for (const double x : unicas.value(divida))
            if (x > 0)
                f = Juntar(f, x);
        fracoes.insert(divida, Juntar(f, deducoes.value(divida)));
    }
    return fracoes;
}

// True means the item need not be checked again. A blank letter, as in an item never checked, is
// not "N" and so keeps the item in: with Fracao and CpfCnpj marked and earlier letters "N" and
// blank, the item is checked. Only marked checks count, and marking Situacao alone is enough to
// check every item.
bool TCriticaLote::Pular(const TChecagensCritica &c, const TCriticaAnterior &a)
{
    if (!c.SomenteSemCriticaOuComProblemas || c.Situacao)
        return false;
    const auto limpo = [](bool marcada, const QString &letra) { return !marcada || letra.trimmed() == QStringLiteral("N"); };
    return limpo(c.Fracao, a.Fracao) && limpo(c.EnderecoEntrega, a.EnderecoEntrega)
           && limpo(c.EnderecoImovel, a.EnderecoImovel) && limpo(c.CpfCnpj, a.CpfCnpj)
           && limpo(c.Contribuinte, a.Contribuinte) && limpo(c.Partes, a.Partes);
}

TResultadoCritica TCriticaLote::Criticar(const TChecagensCritica &c, const TDadosCritica &d, int tipoLote,
                                         const QString &modo, const QString &efcpfcpj)
{
    TResultadoCritica r;
    // Valor and Fracao are worked out whatever checks are marked, while the findings after them
    // need their own check marked. So the log may carry these two lines even when no column is
    // written for them.
    r.Valor = d.Valor <= 0;
    r.Fracao = !FracoesIguais(d.Fracao, d.FracaoCorreta);
    r.EnderecoEntrega = c.EnderecoEntrega && !d.FaltasEntrega.isEmpty();
    r.EnderecoImovel = c.EnderecoImovel && !d.FaltasImovel.isEmpty();
    if (c.CpfCnpj) {
        const QString documento = (d.PessoaJuridica ? d.Cnpj : d.Cpf).trimmed();
        // The mode "V" switches off the test for a blank document and "Z" the test of the digits;
        // with other values both apply. Under "V" a blank document still goes to TCheckDoc, whose
        // answer decides.
        const bool vazio = efcpfcpj != QStringLiteral("V") && documento.isEmpty();
        const bool digitos = efcpfcpj != QStringLiteral("Z")
                             && !(d.PessoaJuridica ? TCheckDoc::CNPJValido(documento) : TCheckDoc::CPFValido(documento));
        // A principal the clerk removed from the parties takes the finding
        // with him.
        r.CpfCnpj = (vazio || digitos) && !(c.Partes && d.PrincipalRemovido);
    }
    if (c.Contribuinte) {
        // Mode "2" skips the character test. The invalid name is still shown, with a note, and the
        // registration's name is not tried.
        if (modo != QStringLiteral("2") && CaracteresInvalidos(d.Nome)) {
            r.Contribuinte = r.CaracteresInvalidos = true;
            r.NomeMostrado = d.Nome + QStringLiteral(" (caracteres inválidos)");
        } else {
            // A blank name is replaced by the registration's, so the finding arises only when both
            // are blank. With Nome "  " and NomeCadastro "ANA" the name shown is "ANA" and there
            // is no finding.
            r.NomeMostrado = d.Nome.trimmed().isEmpty() ? d.NomeCadastro.trimmed() : d.Nome;
            r.Contribuinte = r.NomeMostrado.isEmpty();
            if (r.Contribuinte)
                r.NomeMostrado = QStringLiteral("(Não Preenchido)");
        }
    }
    const QStringList textos = vt_Status_DividaAtiva.Textos();
    // A status outside the list of texts is shown as its number instead of indexing past the end.
    const QString status = d.Status >= 0 && d.Status < textos.size() ? textos.at(d.Status) : QString::number(d.Status);
    r.TextoSituacao = status;
    // Batch type 1 expects status 0 and type 0 expects status 1; other types never give this
    // finding. The variable status keeps the original text for the log, since TextoSituacao is
    // replaced here.
    if (c.Situacao && ((tipoLote == 1 && d.Status != 0) || (tipoLote == 0 && d.Status != 1))) {
        r.Situacao = true;
        r.TextoSituacao = QStringLiteral("Status Divergente com o tipo de lote");
    }
    r.Partes = c.Partes && d.ResultadoPartes > 0;

    // Valor has no column of its own in Gravar, so this line in the log is the only trace of it
    // that is stored.
    if (r.Valor)
        r.Log.append(QStringLiteral("Valor da dívida igual a zero"));
    if (r.Fracao)
        r.Log.append(QStringLiteral("Valor da fração paga inválido (atual: %1 - correta: %2)")
                         .arg(QString::number(d.Fracao, 'g', 12), QString::number(d.FracaoCorreta, 'g', 12)));
    if (r.EnderecoEntrega)
        r.Log.append(QStringLiteral("Endereço de entrega inválido (%1)").arg(d.FaltasEntrega));
    if (r.EnderecoImovel)
        r.Log.append(QStringLiteral("Endereço do imóvel inválido (%1)").arg(d.FaltasImovel));
    if (r.CpfCnpj)
        r.Log.append(QStringLiteral("C.P.F./C.N.P.J. inválido ou em branco"));
    if (r.Contribuinte)
        r.Log.append(r.CaracteresInvalidos ? QStringLiteral("Nome de contribuinte inválido (caracteres inválidos)")
                                           : QStringLiteral("Contribuintes diferentes para a mesma inscrição"));
    if (r.Situacao)
        r.Log.append(QStringLiteral("Situação da Dívida (%1) inválida").arg(status));
    // The finding stands even when the parties' log is blank; only the line is left out.
    if (r.Partes && !d.LogPartes.trimmed().isEmpty())
        r.Log.append(d.LogPartes.trimmed());
    return r;
}

// Turns the rows into a derived table that takes the place of %1 in sql, one statement for each
// PorSentenca rows. For the first row and a column ID_LOTE_ITENS of type integer the piece is
// "cast(:ID_LOTE_ITENS_0 as integer) as ID_LOTE_ITENS"; the cast is what gives the placeholder a
// type. Each row must hold its values in the order of Colunas. Without rows nothing runs. No
// transaction is opened here, so keeping several groups together is up to the caller.
void TLinhasGravacao::Executar(const QString &conexao, const QString &sql) const
{
    const TDialeto dialeto = TDialeto::DaConexao(conexao);
    for (qsizetype inicio = 0; inicio < Linhas.size(); inicio += PorSentenca) {
        const qsizetype fim = qMin(inicio + PorSentenca, Linhas.size());
        QStringList selects;
        for (qsizetype linha = 0; linha < fim - inicio; ++linha) {
            QStringList valores;
            for (const TColuna &coluna : Colunas)
                valores.append(QStringLiteral("cast(:%1_%2 as %3) as %1").arg(coluna.Nome).arg(linha).arg(coluna.Tipo));
            selects.append(dialeto.SelectSemTabela(valores.join(QStringLiteral(", "))));
        }
        TConsulta consulta(conexao);
        consulta.Preparar(sql.arg(selects.join(QStringLiteral(" union all "))));
        // Placeholders are numbered from 0 within each statement while linha counts over all rows,
        // hence the subtraction of inicio.
        for (qsizetype linha = inicio; linha < fim; ++linha)
            for (qsizetype c = 0; c < Colunas.size(); ++c)
                consulta.Vincular(QStringLiteral("%1_%2").arg(Colunas.at(c).Nome).arg(linha - inicio),
                                  Linhas.at(linha).at(c));
        consulta.Executar();
    }
}

void TCriticaLote::Gravar(int item, const TChecagensCritica &c, const TResultadoCritica &r, const QString &conexao)
{
    Gravar({{item, r}}, c, conexao);
}

// Only the columns of marked checks are updated, so the others keep the letters of earlier runs,
// while LOG is always replaced. An item missing from the table is passed over, as the merge has no
// insert. A MERGE may not change the same row twice, so an item should come once in the list.
void TCriticaLote::Gravar(const QList<std::pair<int, TResultadoCritica>> &itens, const TChecagensCritica &c,
                          const QString &conexao)
{
    using namespace critica_lote;
    if (itens.isEmpty())
        return;
    TLinhasGravacao linhas;
    const QString letra = QStringLiteral("char(1)");
    linhas.Colunas = {{QStringLiteral("ID_LOTE_ITENS"), QStringLiteral("integer")},
                      {QStringLiteral("LOG"), TDialeto::DaConexao(conexao).TipoTextoLongo()}};
    // The order here must be the same as in achados below: the two are matched by position, and a
    // swap would put one check's letter in another's column.
    const std::pair<bool, const char *> colunas[] = {
        {c.Fracao, "CRIT_FRACAO"},  {c.EnderecoEntrega, "CRIT_END_ENT"}, {c.EnderecoImovel, "CRIT_END_IMO"},
        {c.CpfCnpj, "CRIT_CPF"},    {c.Contribuinte, "CRIT_CONT"},       {c.Situacao, "CRIT_SIT"},
        {c.Partes, "CRIT_PARTES"}};
    QStringList atribuicoes{QStringLiteral("LOG = V.LOG")};
    for (const auto &[marcada, coluna] : colunas)
        if (marcada) {
            linhas.Colunas.append({QString::fromLatin1(coluna), letra});
            atribuicoes.append(QStringLiteral("%1 = V.%1").arg(QString::fromLatin1(coluna)));
        }
    for (const auto &[item, r] : itens) {
        // Every line ends with a line break, the last one too. Without findings the text is empty
        // and still goes to LOG, replacing what an earlier run left there.
        const QString log = r.Log.isEmpty() ? QString() : r.Log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QVariantList linha{item, TextoOuNulo(log)};
        const bool achados[] = {r.Fracao, r.EnderecoEntrega, r.EnderecoImovel, r.CpfCnpj, r.Contribuinte, r.Situacao, r.Partes};
        for (size_t i = 0; i < std::size(colunas); ++i)
            if (colunas[i].first)
                linha.append(Letra(achados[i]));
        linhas.Linhas.append(linha);
    }
    // The %1 stays unfilled here on purpose: TLinhasGravacao puts the rows in it. V exposes the
    // names given in Colunas, which the assignments rely on.
    linhas.Executar(conexao, QStringLiteral("merge into ZEQ_LOTE_INSCRICOES I using (%1) V on (I.ID_LOTE_ITENS = "
                                            "V.ID_LOTE_ITENS) when matched then update set ")
                                 + atribuicoes.join(QStringLiteral(", ")));
}

namespace critica_lote {

// Ties a parameter's name to the word reported when the part is missing, to the column of
// proc_kolt_enderecos that holds it and to the flag used when the parameter has no row.
struct TParteEndereco
{
    const char *Parametro;
    const char *Falta;
    const char *Coluna;
    const char *Padrao;   // the flag of a new database
};

// In the order the check runs them.
const TParteEndereco PartesEntrega[] = {
    {"EFENDLOG", "LOGRADOURO", "endereco_entrega", "S"}, {"EFENDNUM", "NUMERO", "numero_entrega", "N"},
    {"EFENDBAI", "BAIRRO", "bairro_entrega", "S"},       {"EFENDCID", "CIDADE", "cidade_entrega", "S"},
    {"EFENDMTJ", "MUNICIPIO TJ", "codigo_tjrj", "S"},    {"EFENDEST", "ESTADO", "estado_entrega", "S"},
    {"EFENDCEP", "CEP", "cep_entrega", "S"},
};

// Each check its own connection, kept with its read transaction for the
// check's life.
QString NomeConexaoEnderecos()
{
    // The counter is atomic so that checks created in different threads never get the same
    // connection name.
    static std::atomic<int> ultima{0};
    return QStringLiteral("KOLT_CRITICA_ENDERECOS_%1").arg(++ultima);
}

} // namespace critica_lote

// For EFENDNUM gives "select numero_entrega from proc_kolt_enderecos(:chave, :modulo)", and an
// empty text for a parameter not in the list. Padrao compares against this text, so changing it
// makes parts already stored with the old one run as queries of their own.
QString TEnderecoEntregaCritica::ConsultaPadrao(const QString &parametro)
{
    for (const auto &parte : critica_lote::PartesEntrega)
        if (parametro == QString::fromLatin1(parte.Parametro))
            return QStringLiteral("select %1 from proc_kolt_enderecos(:chave, :modulo)").arg(QString::fromLatin1(parte.Coluna));
    return QString();
}

// Settings are read once, so later changes by Salvar reach only objects created afterwards. A part
// without a row keeps the default flag and query.
TEnderecoEntregaCritica::TEnderecoEntregaCritica()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select VALOR, ITEMS from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"));
    for (const auto &definicao : critica_lote::PartesEntrega) {
        TParte parte;
        parte.Parametro = QString::fromLatin1(definicao.Parametro);
        parte.Falta = QString::fromLatin1(definicao.Falta);
        parte.Ativa = QString::fromLatin1(definicao.Padrao) == QStringLiteral("S");
        parte.Consulta = ConsultaPadrao(parte.Parametro);
        consulta.Vincular(QStringLiteral("P"), parte.Parametro);
        consulta.Executar();
        if (consulta.Proximo()) {
            // Once the row exists its flag rules: a blank VALOR turns the part off even where the
            // default is "S". A blank ITEMS, however, leaves the default query.
            parte.Ativa = consulta.Valor(0).toString().trimmed().toUpper() == QStringLiteral("S");
            if (const QString texto = consulta.Valor(1).toString().trimmed(); !texto.isEmpty())
                parte.Consulta = texto;
        }
        FPartes.append(parte);
    }
    // Columns enter in the order of FPartes, and Ler counts on that order to find each part's
    // value. If no active part uses its default the list is empty and the query invalid, but then
    // Ler never runs it.
    QStringList colunas;
    for (const TParte &parte : std::as_const(FPartes))
        if (parte.Ativa && Padrao(parte))
            for (const auto &definicao : critica_lote::PartesEntrega)
                if (parte.Parametro == QString::fromLatin1(definicao.Parametro))
                    colunas.append(QString::fromLatin1(definicao.Coluna));
    FConsultaPadroes =
        QStringLiteral("select %1 from proc_kolt_enderecos(:chave, :modulo)").arg(colunas.join(QStringLiteral(", ")));
}

// Defined here, where the connection and executor types are complete, as unique_ptr needs in order
// to delete them.
TEnderecoEntregaCritica::~TEnderecoEntregaCritica() = default;

QString TEnderecoEntregaCritica::Faltas(const QString &inscricao, const QString &modulo)
{
    const QString faltas = Ler(inscricao, modulo);
    Conferir();
    return faltas;
}

// Does nothing before the first Ler, as there is no executor yet. Code that calls Ler by itself
// must call this afterwards, as Faltas does, for a failure in the executor's pending check to
// surface as a refusal.
void TEnderecoEntregaCritica::Conferir()
{
    if (!FExecutor)
        return;
    try {
        FExecutor->ConferirLeituras();
    } catch (const EKoltErro &) {
        throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Query inválida, para corrigir acesse o botão configurações!"));
    }
}

QString TEnderecoEntregaCritica::Ler(const QString &inscricao, const QString &modulo)
{
    // Opened at the first reading and reused by the following ones. The connection comes first
    // because the executor finds it by name. The executor is read-only since the texts it runs may
    // come from the parameters table, and one row is enough because only the first is looked at.
    if (!FConexao) {
        const QString nome = critica_lote::NomeConexaoEnderecos();
        FConexao = std::make_unique<TConexaoThread>(nome);
        FExecutor = std::make_unique<TExecutorSQL>(nome, TModoSQL::SomenteLeitura);
        FExecutor->DefinirLimiteLinhas(1);
        FExecutor->ManterLeituras(true);
        FExecutor->ConferirAoFimDoPasso(true);
    }
    const QHash<QString, QVariant> chave{{QStringLiteral("chave"), inscricao}, {QStringLiteral("modulo"), modulo}};
    // Each text runs once: the parts left with their default query are
    // read together by one query of the same procedure.
    QHash<QString, TResultadoSQL> resultados;
    try {
        for (const TParte &parte : FPartes) {
            const QString texto = Padrao(parte) ? FConsultaPadroes : parte.Consulta;
            if (parte.Ativa && !resultados.contains(texto))
                resultados.insert(texto, FExecutor->Executar(texto, chave));
        }
    } catch (const EKoltErro &) {
        throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Query inválida, para corrigir acesse o botão configurações!"));
    }
    QStringList faltas;
    // Advances only on active parts with the default query. If NUMERO is off and BAIRRO has its
    // own query, LOGRADOURO takes column 0 of the shared result, BAIRRO column 0 of its own, and
    // CIDADE column 1 of the shared one.
    int padrao = 0;   // the part's column in the default parts' query
    for (const TParte &parte : FPartes) {
        if (!parte.Ativa)
            continue;
        const bool daPadrao = Padrao(parte);
        const TResultadoSQL &resultado = resultados[daPadrao ? FConsultaPadroes : parte.Consulta];
        const int coluna = daPadrao ? padrao++ : 0;
        // No row, or a row with too few columns, becomes a null value and so counts as a missing
        // part, just like a blank one.
        const QVariant valor = resultado.Linhas.isEmpty() || resultado.Linhas.first().size() <= coluna
                                   ? QVariant()
                                   : resultado.Linhas.first().at(coluna);
        if (valor.toString().trimmed().isEmpty())
            faltas.append(parte.Falta);
    }
    return faltas.join(u'/');
}

bool TEnderecoEntregaCritica::Padrao(const TParte &parte)
{
    // A part stored with exactly the default text, spaces around it aside, still joins the shared
    // query; any other difference makes it run alone.
    return parte.Consulta.trimmed() == ConsultaPadrao(parte.Parametro);
}

void TEnderecoEntregaCritica::Salvar(const QList<TParte> &partes, const QString &efcpfcpj)
{
    const QString titulo = QStringLiteral("Configuração da Crítica");
    // All texts are checked before anything is written, so one bad query leaves every setting as
    // it was. When UmaSentenca refuses, texto stays empty and falls into the same message. The
    // character after "select" must be a space, which rejects a word that merely starts that way.
    for (const TParte &parte : partes) {
        QString texto;
        try {
            texto = TExecutorSQL::UmaSentenca(parte.Consulta, TDialeto::DaConexao(AliasPadrao));
        } catch (const ESQLNaoPermitido &) {
        }
        if (!texto.startsWith(QStringLiteral("select"), Qt::CaseInsensitive)
            || (texto.size() > 6 && !texto.at(6).isSpace()))
            throw ERecusa(titulo, QStringLiteral("A consulta de %1 deve ser uma única instrução SELECT.").arg(parte.Parametro));
    }
    // Parts and EFCPFCPJ are confirmed together at the end. These are plain updates: a parameter
    // without a row is not created.
    TTransacao transacao(AliasPadrao);
    for (const TParte &parte : partes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update UVE_PARAMETROS set VALOR = :VALOR, ITEMS = :ITEMS where MODULO = 'KOLT' and "
                                   "PARAMETRO = :P"),
                    {{QStringLiteral("VALOR"), parte.Ativa ? QStringLiteral("S") : QStringLiteral("N")},
                     {QStringLiteral("ITEMS"), parte.Consulta.trimmed()},
                     {QStringLiteral("P"), parte.Parametro}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update UVE_PARAMETROS set VALOR = :VALOR where MODULO = 'KOLT' and PARAMETRO = 'EFCPFCPJ'"),
                {{QStringLiteral("VALOR"), efcpfcpj}});
    transacao.Confirmar();
}

TEnderecoImovelCritica::TEnderecoImovelCritica(const TPartesImovelCritica &partes, const QString &conexao)
    : FPartes(partes)
    , FConexao(conexao)
{
    // Asked once, since this answer serves all properties: their rows bring no municipality, and
    // the client's stands for it. Companies get theirs from their own street.
    FMunicipioCliente = !ValorUnicoSQL(conexao,
                                       QStringLiteral("select M.CODIGO_TJRJ from UVE_CLIENTES C join UVE_MUNICIPIOS M on "
                                                      "(M.CODIGO_MUNICIPIO = C.CODIGO_MUNICIPIO) where M.CODIGO_TJRJ is "
                                                      "not null"),
                                       {})
                            .isNull();
}

QString TEnderecoImovelCritica::Faltas(const QString &inscricao, const QString &modulo) const
{
    // The list version gives one answer per entry, so first() has a value even for modules without
    // an address check.
    return Faltas(QList<std::pair<QString, QString>>{{inscricao, modulo}}).first();
}

// Answers come in the order of the entries, one for each, repeated ones included. IPTU and BLQ are
// read in groups beforehand, while each PONF entry costs two queries of its own.
QStringList TEnderecoImovelCritica::Faltas(const QList<std::pair<QString, QString>> &inscricoes) const
{
    using namespace critica_lote;
    // The properties by their inscriptions, the first row of each.
    struct TImovel
    {
        int Rua = 0;
        QString Numero, Cep;
        bool Bairro = false;
    };
    QStringList propriedades;
    for (const auto &[inscricao, modulo] : inscricoes)
        if ((modulo == QStringLiteral("IPTU") || modulo == QStringLiteral("BLQ")) && !propriedades.contains(inscricao))
            propriedades.append(inscricao.trimmed());
    QHash<QString, TImovel> imoveis;
    for (qsizetype inicio = 0; inicio < propriedades.size(); inicio += ChavesPorGrupo) {
        const QStringList grupo = propriedades.mid(inicio, ChavesPorGrupo);
        TConsulta imovel(FConexao);
        imovel.Preparar(QStringLiteral("select I.I000, I.I002, I.I007, coalesce(L.L005, 0), I.I010 from DRYX_IMOVEIS I "
                                       "left join DRYX_LOGRA L on (L.REFERENCIAL = I.I002) where I.I000 in (%1)")
                            .arg(Marcas(QStringLiteral("I"), grupo.size())));
        for (qsizetype i = 0; i < grupo.size(); ++i)
            imovel.Vincular(QStringLiteral("I%1").arg(i), grupo.at(i));
        imovel.Executar();
        while (imovel.Proximo()) {
            const QString inscricao = imovel.Valor(0).toString().trimmed();
            if (imoveis.contains(inscricao))
                continue;
            // The values follow the order of the fields and not of the select, so column 4 comes
            // before column 3. The left join keeps a property whose street is not registered; its
            // L005 then reads as 0 and the district counts as missing.
            imoveis.insert(inscricao, {imovel.Valor(1).toInt(), imovel.Valor(2).toString().trimmed(),
                                       imovel.Valor(4).toString().trimmed(), imovel.Valor(3).toInt() != 0});
        }
    }
    QStringList faltas;
    for (const auto &[inscricao, modulo] : inscricoes) {
        if (modulo == QStringLiteral("IPTU") || modulo == QStringLiteral("BLQ")) {
            // An inscription not found yields the empty TImovel, so every requested part is
            // reported missing, except the municipality when the client has one.
            const TImovel i = imoveis.value(inscricao.trimmed());
            faltas.append(Juntar(i.Rua, i.Numero, i.Bairro, i.Cep, FMunicipioCliente));
        } else if (modulo == QStringLiteral("PONF")) {
            faltas.append(FaltasEmpresa(inscricao));
        } else {
            faltas.append(QString());
        }
    }
    return faltas;
}

QString TEnderecoImovelCritica::FaltasEmpresa(const QString &inscricao) const
{
    int rua = 0;
    QString numero, cep;
    bool bairro = false;
    bool municipio = false;
    TConsulta empresa(FConexao);
    empresa.Preparar(QStringLiteral("select M015, M019, M022 from DRYX_MOBILIARIO where M000 = :INSCRICAO"));
    empresa.Vincular(QStringLiteral("INSCRICAO"), inscricao);
    empresa.Executar();
    if (empresa.Proximo()) {
        rua = empresa.Valor(0).toInt();
        numero = empresa.Valor(1).toString().trimmed();
        cep = empresa.Valor(2).toString().trimmed();
    }
    // The existence of a row answers for the district and its code for the municipality: a row
    // with a null CODIGO_TJRJ lacks only "MUNICIPIO TJ". A company not found asks with street 0.
    TConsulta endereco(FConexao);
    endereco.Preparar(QStringLiteral("select CODIGO_TJRJ from PROC_DRYX_ENDERECOS(:RUA)"));
    endereco.Vincular(QStringLiteral("RUA"), rua);
    endereco.Executar();
    if (endereco.Proximo()) {
        bairro = true;
        municipio = !endereco.Valor(0).isNull();
    }
    return Juntar(rua, numero, bairro, cep, municipio);
}

// Inside the class this name hides the function that joins fractions. With all parts requested,
// street 12, no number, a district, no CEP and a municipality, the result is "NUMERO/CEP"; an
// empty text means nothing is missing, which is how Criticar reads it.
QString TEnderecoImovelCritica::Juntar(int rua, const QString &numero, bool bairro, const QString &cep,
                                       bool municipio) const
{
    QStringList faltas;
    if (FPartes.Logradouro && rua < 1)
        faltas.append(QStringLiteral("LOGRADOURO"));
    if (FPartes.Numero && numero.isEmpty())
        faltas.append(QStringLiteral("NUMERO"));
    if (FPartes.Bairro && !bairro)
        faltas.append(QStringLiteral("BAIRRO"));
    if (FPartes.Cep && cep.isEmpty())
        faltas.append(QStringLiteral("CEP"));
    if (FPartes.MunicipioTJ && !municipio)
        faltas.append(QStringLiteral("MUNICIPIO TJ"));
    return faltas.join(u'/');
}
