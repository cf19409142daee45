/*
 * Searches the taxpayers of the person register: it sorts the typed text into a kind of search,
 * builds one SQL statement and opens the list with it. Pesquisar and PesquisarNome both end in
 * Abrir, which fills the % markers of the list template, binds the parameters and reopens FLista.
 * The constructor asks the database once for the creditor table and the link filter, while the
 * kind of person and the link option are read at each Abrir, so changing them takes effect with
 * the next search. The free functions at the end work on rows of the opened list: whether one is
 * closed, and whether the current choice may be accepted.
 */
#include "PesquisaContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "CheckDoc.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "Parametros.h"
#include "TabelasModulo.h"

#include <QRegularExpression>

#include <climits>

namespace {

// The list: the taxpayers of the inner select TD (persons as %TABELA gives
// them), their principal (EP) and delivery (EE) addresses, the link filter
// and the joins of the two yes/no columns. DISTINCT folds the rows that a
// person with several businesses or link sources would repeat. Each address
// is one row, the lowest of its role, as the suite's person view takes it:
// a person whose register holds two principal addresses is listed once.
const QString pesqcontrib_SQLLista = QStringLiteral(
    "SELECT DISTINCT %VIRTUCAMPOS TD.*, EP.*, EE.* "
    "FROM (SELECT C.CD_CONTRIBUINTE, C.ATIVO, C.APELIDO, C.PROFISSAO, C.NATURALIDADE, C.NOME_CONJUGE, "
    "             C.DT_CRIACAO_CNPJ, P.ID_PESSOA, P.ID_TP_ENTIDADE, P.NOME_RAZAO, P.ID_PESSOA_FISICA, "
    "             P.ID_PESSOA_JURIDICA, P.CD_ESPECIAL, P.FONE1, P.FONE2, P.FAX, P.CELULAR, P.EMAIL, P.SITE, "
    "             P.DT_BAIXA, P.NR_REGISTRO_BAIXA, P.SENHA, P.EMAIL_ALTERNATIVO, TE.DS_TP_ENTIDADE AS ENTIDADE, "
    "             CAST(CASE P.ID_TP_ENTIDADE WHEN 1 THEN FCNPJ.RESULT WHEN 2 THEN FCPF.RESULT ELSE NULL END "
    "                  AS VARCHAR(20)) AS DOCUMENTO, "
    "             J.FANTASIA, J.IE, J.IM, F.PIS_PASEP_NIT, F.RG_NUMERO, F.DT_NASCIMENTO, F.PAI, F.MAE, "
    "             (SELECT MIN(H.DT_ALTERACAO) FROM ROJ_PESSOA_HISTORICO H "
    "               WHERE H.ID_PESSOA = P.ID_PESSOA) AS DT_CADASTRO, "
    "             (SELECT MAX(M.DT_HR_ALTERACAO) FROM ROJ_PESSOA_MEM M "
    "               WHERE M.ID_PESSOA = P.ID_PESSOA) AS DT_ULTIMA_ALTERACAO "
    "      FROM %TABELA P "
    "        INNER JOIN NAQ_CONTRIBUINTE C ON (C.ID_PESSOA = P.ID_PESSOA) AND (C.ATIVO <> 3) "
    "        LEFT JOIN ROJ_TP_ENTIDADE TE ON (TE.ID_TP_ENTIDADE = P.ID_TP_ENTIDADE) "
    "        LEFT JOIN ROJ_PESSOA_FISICA F ON (P.ID_TP_ENTIDADE = 2) AND (F.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA) "
    "        LEFT JOIN ROJ_PESSOA_JURIDICA J ON (P.ID_TP_ENTIDADE = 1) "
    "                                        AND (J.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA) "
    "        LEFT JOIN FORMATSTRING(F.CPF, '000.000.000-00') FCPF ON (0=0) "
    "        LEFT JOIN FORMATSTRING(J.CNPJ, '00.000.000/0000-00') FCNPJ ON (0=0) "
    "      %FILTROPESSOA) TD "
    "LEFT JOIN ROJ_ENDERECO EP ON (EP.ID_ENDERECO = (SELECT MIN(E1.ID_ENDERECO) FROM ROJ_ENDERECO E1 "
    "                                                 WHERE E1.ID_PESSOA = TD.ID_PESSOA AND E1.PRINCIPAL = 1)) "
    "LEFT JOIN ROJ_ENDERECO EE ON (EE.ID_ENDERECO = (SELECT MIN(E2.ID_ENDERECO) FROM ROJ_ENDERECO E2 "
    "                                                 WHERE E2.ID_PESSOA = TD.ID_PESSOA AND E2.ENTREGA = 1)) "
    "%FILTROVINCULO "
    "%VIRTUFROM "
    "%FILTROTD "
    "ORDER BY TD.NOME_RAZAO");

// The persons a document search finds: a part of the special code, the CNPJ
// or the CPF, or exactly the person id or the taxpayer code. The two exact
// comparisons go only when the digits fit an integer (%CODIGOS).
const QString pesqcontrib_SQLSubPesquisaDoc = QStringLiteral(
    "( SELECT P.* FROM ROJ_PESSOA P "
    "   WHERE ( P.CD_ESPECIAL LIKE CAST(:DOC_ESPECIAL AS VARCHAR(120)) ESCAPE '\\' ) %ID_PESSOA "
    "  UNION "
    "  SELECT P.* FROM ROJ_PESSOA_JURIDICA J "
    "    INNER JOIN ROJ_PESSOA P ON ((P.ID_PESSOA_JURIDICA = J.ID_PESSOA_JURIDICA) AND (P.ID_TP_ENTIDADE = 1)) "
    "   WHERE ( J.CNPJ LIKE CAST(:DOC_CNPJ AS VARCHAR(120)) ESCAPE '\\' ) "
    "  UNION "
    "  SELECT P.* FROM ROJ_PESSOA_FISICA F "
    "    INNER JOIN ROJ_PESSOA P ON ((P.ID_PESSOA_FISICA = F.ID_PESSOA_FISICA) AND (P.ID_TP_ENTIDADE = 2)) "
    "   WHERE ( F.CPF LIKE CAST(:DOC_CPF AS VARCHAR(120)) ESCAPE '\\' ) "
    "  %CODIGO )");
// Continues the WHERE of the first branch of the document search, which is why it starts with OR.
const QString pesqcontrib_SQLIdPessoa = QStringLiteral(" OR ( P.ID_PESSOA = :DOC_ID_PESSOA ) ");
// A branch of its own, because the taxpayer code needs the join to NAQ_CONTRIBUINTE. UNION without
// ALL keeps a person found by several branches only once.
const QString pesqcontrib_SQLCodigo = QStringLiteral(
    "UNION "
    "  SELECT P.* FROM ROJ_PESSOA P INNER JOIN NAQ_CONTRIBUINTE C ON (C.ID_PESSOA = P.ID_PESSOA) "
    "   WHERE ( C.CD_CONTRIBUINTE = :DOC_CODIGO ) ");

// The yes/no columns and their joins, as numbers and as the texts shown.
const QString pesqcontrib_NumeroPrestador = QStringLiteral("(CASE WHEN IM.REFERENCIAL IS NULL THEN 0 ELSE 1 END)");
// The number form serves twice: inside the text column, and in the composer's condition through
// CondicaoConstrutor. It reads alias CC, so it can stand only in a statement that also carries
// pesqcontrib_JoinCredor.
const QString pesqcontrib_NumeroCredor = QStringLiteral("(CASE WHEN CC.ID_PESSOA IS NULL THEN 0 ELSE 1 END)");
// The test on M005 stays in the ON clause: a person without such a row is still listed, with IM
// null and therefore 'Não'. In a WHERE it would drop that person from the list.
const QString pesqcontrib_JoinPrestador =
    QStringLiteral(" LEFT JOIN DRYX_MOBILIARIO IM ON (IM.M001 = TD.ID_PESSOA AND IM.M005 = 'S') ");
const QString pesqcontrib_JoinCredor = QStringLiteral(" LEFT JOIN LUV_CREDOR CC ON (CC.ID_PESSOA = TD.ID_PESSOA) ");

// The result ends in a comma and a space so that pieces can be chained in front of TD.* in the
// select list; a caller must not put one last.
QString pesqcontrib_TextoSimNao(const QString &numero, const QString &nome)
{
    return QStringLiteral("CAST(CASE WHEN %1 = 1 THEN 'Sim' ELSE 'Não' END AS CHAR(3)) AS %2, ").arg(numero, nome);
}

// Only these three marks go, so "12.345.678/0001-90" becomes "12345678000190", while a space
// inside the text stays and later keeps it from counting as digits.
QString pesqcontrib_SemPontuacao(const QString &texto)
{
    QString resultado = texto;
    resultado.remove(u'.').remove(u'-').remove(u'/');
    return resultado;
}

// Compares with '0' to '9' directly, since QChar::isDigit would also accept the digits of other
// scripts. An empty text gives true.
bool pesqcontrib_SoDigitos(const QString &texto)
{
    for (QChar c : texto) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A whole CNPJ whose base holds letters (and a name is no valid CNPJ).
bool pesqcontrib_CNPJComLetras(const QString &texto)
{
    // Capitals are used for this check alone; a caller that searches by the text must raise its
    // own copy.
    return texto.size() == 14 && TCheckDoc::CNPJValido(texto.toUpper());
}

// A column of the grid.
TCampo pesqcontrib_Campo(const char *nome, QMetaType::Type tipo, const QString &rotulo, bool visivel = true,
                         int largura = 0)
{
    return NovoCampo(QString::fromLatin1(nome), tipo, rotulo, visivel, 0, largura);
}

} // namespace

// The order of the tests decides the kind: empty, then too short, then digits, then a CNPJ with
// letters, and a name as the last resort. The length is measured on the trimmed text with its
// punctuation, so "1-2" has three characters and passes as Documento with the digits "12", while
// "12" is Curta.
TClassePesquisa ClassificarPesquisa(const QString &texto)
{
    TClassePesquisa classe;
    classe.Texto = texto.trimmed();
    if (classe.Texto.isEmpty()) {
        classe.Tipo = TClassePesquisa::Total;
    } else if (classe.Texto.size() < 3) {
        classe.Tipo = TClassePesquisa::Curta;
    } else {
        const QString digitos = pesqcontrib_SemPontuacao(classe.Texto);
        if (pesqcontrib_SoDigitos(digitos)) {
            classe.Tipo = TClassePesquisa::Documento;
            classe.Digitos = digitos;
        } else if (pesqcontrib_CNPJComLetras(digitos)) {
            // A CNPJ with letters, whole: searched as it is kept.
            classe.Tipo = TClassePesquisa::Documento;
            // Only the stripped copy is raised to capitals; Texto keeps what was typed.
            classe.Digitos = digitos.toUpper();
        } else {
            // Digitos stays empty for a name, so the caller has to search with Texto.
            classe.Tipo = TClassePesquisa::Nome;
        }
    }
    return classe;
}

TPesquisaContribuinte::TPesquisaContribuinte(TPesqPessoa pesquisa)
    : FLista(QStringLiteral("qryContribuinteVW")), FPesqPessoa(pesquisa)
{
    // The creditor data may be a table or a view, so both are asked for. The answer must be known
    // before DefinirCampos, which uses it to show or hide CREDOR.
    FTemCredor = ExisteTabela(AliasPadrao, QStringLiteral("LUV_CREDOR"))
        || ExisteView(AliasPadrao, QStringLiteral("LUV_CREDOR"));
    // Built even while the link option is off, so that SetSomenteVinculados can switch it on later
    // without asking for the modules again.
    FFiltroVinculo = MontaFiltroVinculoPessoa();
    FLista.DefinirConexao(AliasPadrao);
    FLista.DefinirCamposChave(QStringLiteral("ID_PESSOA"));
    DefinirCampos();
}

// The names must match the columns the statement in Abrir returns, CREDOR and PRESTADOR included,
// and the order of the calls is the order of the grid.
void TPesquisaContribuinte::DefinirCampos()
{
    using T = QMetaType::Type;
    FLista.AdicionarCampo(pesqcontrib_Campo("CD_CONTRIBUINTE", T::Int, QStringLiteral("Cód.Contribuinte"), true, 16));
    FLista.AdicionarCampo(pesqcontrib_Campo("ID_PESSOA", T::Int, QStringLiteral("Código Pessoa")));
    // Hidden from the user but needed in the list: ValidarSelecaoContribuinte reads it to
    // recognise migration persons.
    FLista.AdicionarCampo(pesqcontrib_Campo("ID_TP_ENTIDADE", T::Int, QStringLiteral("ID_TP_ENTIDADE"), false));
    FLista.AdicionarCampo(pesqcontrib_Campo("NOME_RAZAO", T::QString, QStringLiteral("Nome / Razão Social"), true, 40));
    FLista.AdicionarCampo(pesqcontrib_Campo("DOCUMENTO", T::QString, QStringLiteral("Documento"), true, 20));
    FLista.AdicionarCampo(pesqcontrib_Campo("CD_ESPECIAL", T::QString, QStringLiteral("Código Especial")));
    TCampo ativo = pesqcontrib_Campo("ATIVO", T::Int, QStringLiteral("Ativo"));
    // Zero alone reads "Não", and other values read "Sim". ValidarSelecaoContribuinte uses the
    // same test for inactive taxpayers, so the two should change together.
    ativo.TextoExibicao = [](const QVariant &valor) {
        return valor.toInt() == 0 ? QStringLiteral("Não") : QStringLiteral("Sim");
    };
    FLista.AdicionarCampo(ativo);
    FLista.AdicionarCampo(pesqcontrib_Campo("ENTIDADE", T::QString, QStringLiteral("Tipo")));
    FLista.AdicionarCampo(pesqcontrib_Campo("EMAIL", T::QString, QStringLiteral("E-mail")));
    FLista.AdicionarCampo(pesqcontrib_Campo("FONE1", T::QString, QStringLiteral("Telefone 1")));
    FLista.AdicionarCampo(pesqcontrib_Campo("FONE2", T::QString, QStringLiteral("Telefone 2")));
    FLista.AdicionarCampo(pesqcontrib_Campo("CELULAR", T::QString, QStringLiteral("Celular")));
    // The field is added even without the creditor table, because Abrir then supplies a constant
    // CREDOR column; only its visibility changes.
    FLista.AdicionarCampo(pesqcontrib_Campo("CREDOR", T::QString, QStringLiteral("Credor"), FTemCredor));
    FLista.AdicionarCampo(pesqcontrib_Campo("PRESTADOR", T::QString, QStringLiteral("Prestador")));
    FLista.AdicionarCampo(pesqcontrib_Campo("DT_CADASTRO", T::QDateTime, QStringLiteral("Cadastro válido apartir de")));
    FLista.AdicionarCampo(pesqcontrib_Campo("DT_ULTIMA_ALTERACAO", T::QDateTime, QStringLiteral("Última Alteração")));
    TCampo baixa = pesqcontrib_Campo("DT_BAIXA", T::QDateTime, QStringLiteral("Data Baixa / Óbito"));
    baixa.MascaraEdicao = QStringLiteral("!99/99/0000;1;_");
    FLista.AdicionarCampo(baixa);
    FLista.AdicionarCampo(
        pesqcontrib_Campo("NR_REGISTRO_BAIXA", T::QString, QStringLiteral("Núm. Registro Baixa / Óbito")));
    FLista.AdicionarCampo(pesqcontrib_Campo("DS_LOGRADOURO", T::QString, QStringLiteral("Logradouro")));
    FLista.AdicionarCampo(pesqcontrib_Campo("NR_ENDERECO", T::QString, QStringLiteral("Número")));
    FLista.AdicionarCampo(pesqcontrib_Campo("BAIRRO", T::QString, QStringLiteral("Bairro")));
}

// Builds an inner join to a derived table fv of person ids, one select for each source, so that
// persons found in none of them drop out. UNION ALL may repeat an id that several sources hold;
// the DISTINCT of the list folds those rows again.
QStringList TPesquisaContribuinte::MontaFiltroVinculoPessoa()
{
    // Each line one column that ties a person to a module's taxes.
    QStringList selects;
    // Column and table names go straight into the text, since names cannot be bound; they must
    // remain constants of the program.
    const auto coluna = [&selects](const char *col, const char *tabela) {
        selects << QStringLiteral("select distinct %1 as idpessoa from %2 where %1 is not null")
                       .arg(QLatin1String(col), QLatin1String(tabela));
    };
    if (ExisteModulo(QStringLiteral("PONF"))) {
        coluna("M001", "DRYX_MOBILIARIO");
        coluna("M012", "DRYX_MOBILIARIO");
    }
    if (ExisteModulo(QStringLiteral("IPTU"))) {
        coluna("I001", "DRYX_IMOVEIS");
        coluna("I011", "DRYX_IMOVEIS");
    }
    if (ExisteModulo(QStringLiteral("ZOC"))) {
        coluna("C001", "ZOC_CADASTRO_GUIAS");
        // The parameter is trimmed and raised to capitals before the comparison, so " s" counts as
        // "S"; the default passed is "N".
        if (ParametroValor(QStringLiteral("INTZOCQ"), QStringLiteral("VASK"), QStringLiteral("N"))
                .toString()
                .trimmed()
                .toUpper()
            == QStringLiteral("S"))
            coluna("REF_PESSOA", "PRO_CADASTRO");
    }
    if (ExisteModulo(QStringLiteral("WEXL")))
        coluna("ID_PESSOA", "WEXL_MULTAS");
    if (ExisteModulo(QStringLiteral("KOLT"))) {
        coluna("D011", "KOLT_LDIVIDA");
        coluna("D066", "KOLT_LDIVIDA");
        coluna("D067", "KOLT_LDIVIDA");
    }

    QStringList linhas{QStringLiteral("inner join (")};
    // Each module select is followed by its own "union all", which relies on the partners select
    // below to close the chain. With WEXL alone the body is the fines select, "union all" and the
    // partners select.
    for (const QString &select : selects)
        linhas << select << QStringLiteral("union all");
    // Added whatever the modules are, so the derived table is valid SQL even when no module
    // contributes a select. The alias td must stay the one the list template uses.
    linhas << QStringLiteral("select distinct cs.codigo_socio as idpessoa from DRYX_SOCIOS cs) fv")
           << QStringLiteral("on (td.id_pessoa = fv.idpessoa)");
    return linhas;
}

// The numbers agree with the joins of the list, where 1 leads to ROJ_PESSOA_JURIDICA and 2 to
// ROJ_PESSOA_FISICA. An empty answer means no restriction, and Abrir then leaves the condition
// out.
QString TPesquisaContribuinte::CondicaoTipo() const
{
    switch (FPesqPessoa) {
    case aPesqPessoaFisica:
        return QStringLiteral(" P.ID_TP_ENTIDADE = 2 ");
    case aPesqPessoaJuridica:
        return QStringLiteral(" P.ID_TP_ENTIDADE = 1 ");
    case aPesqTodos:
        break;
    }
    return QString();
}

// A document does not add a condition: it replaces the table the list reads persons from by a
// subselect with the same columns, P.*. The caller's condition, the kind of person and the
// composer's condition therefore still narrow what it finds.
void TPesquisaContribuinte::Pesquisar(const QString &filtroPessoa, const QString &filtroConstrutor,
                                      const QString &documento)
{
    QString tabela = QStringLiteral("ROJ_PESSOA");
    QVariantMap parametros;
    if (!documento.isEmpty()) {
        // The digits are bound; the exact comparisons only when they fit.
        const QString padrao = u'%' + EscaparLike(documento) + u'%';
        // One pattern under three names, one for each LIKE of the subselect: "123" is searched as
        // "%123%" in the special code, the CNPJ and the CPF.
        parametros.insert(QStringLiteral("DOC_ESPECIAL"), padrao);
        parametros.insert(QStringLiteral("DOC_CNPJ"), padrao);
        parametros.insert(QStringLiteral("DOC_CPF"), padrao);
        bool ok = false;
        const qlonglong numero = documento.toLongLong(&ok);
        // The digit check is needed besides the conversion, because toLongLong also accepts a
        // sign. "123" passes; "12345678901" converts but exceeds INT_MAX (2147483647), so it is
        // searched only as part of a document.
        const bool cabe = ok && pesqcontrib_SoDigitos(documento) && numero <= INT_MAX;
        tabela = pesqcontrib_SQLSubPesquisaDoc;
        // When the number does not fit, both markers become empty text, and the two parameters
        // below are left out as well, so the statement and the bound values stay in step.
        tabela.replace(QStringLiteral("%ID_PESSOA"), cabe ? pesqcontrib_SQLIdPessoa : QString());
        tabela.replace(QStringLiteral("%CODIGO"), cabe ? pesqcontrib_SQLCodigo : QString());
        if (cabe) {
            parametros.insert(QStringLiteral("DOC_ID_PESSOA"), static_cast<int>(numero));
            parametros.insert(QStringLiteral("DOC_CODIGO"), static_cast<int>(numero));
        }
    }
    Abrir(tabela, filtroPessoa, filtroConstrutor, parametros);
}

// Both sides go through the same function, so the stored name and the typed text are folded alike.
// The alias p must be the one the persons have in the statement that takes this condition.
QString TPesquisaContribuinte::CondicaoNome()
{
    return QStringLiteral("(UDF_COLLATEBR(p.nome_razao) like UDF_COLLATEBR(cast(:NOME_PESQUISA as varchar(1000))) "
                          "escape '\\')");
}

// The name is trimmed and escaped before the outer wildcards are added, so only those two act as
// wildcards. An empty name gives "%%", which does not narrow the list by any text.
void TPesquisaContribuinte::PesquisarNome(const QString &nome)
{
    QVariantMap parametros;
    parametros.insert(QStringLiteral("NOME_PESQUISA"), u'%' + EscaparLike(nome.trimmed()) + u'%');
    Abrir(QStringLiteral("ROJ_PESSOA"), CondicaoNome(), QString(), parametros);
}

// The common end of both searches: it joins the conditions, chooses the creditor parts, fills the
// template and reopens the list. condicaoPessoa works inside TD, on the person aliases; filtroTD
// works outside it, on the finished rows and the addresses.
void TPesquisaContribuinte::Abrir(const QString &tabela, const QString &condicaoPessoa, const QString &filtroTD,
                                  const QVariantMap &parametros)
{
    // The parts are joined with AND just as they stand, so a condition with an OR at its top level
    // must bring its own parentheses, as CondicaoNome does.
    QStringList condicoes;
    if (!condicaoPessoa.trimmed().isEmpty())
        condicoes << condicaoPessoa;
    if (!CondicaoTipo().isEmpty())
        condicoes << CondicaoTipo();
    const QString filtroPessoa =
        condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));

    QString virtuCampos = pesqcontrib_TextoSimNao(pesqcontrib_NumeroPrestador, QStringLiteral("PRESTADOR"));
    QString virtuFrom = pesqcontrib_JoinPrestador;
    // The CREDOR column and its join go in together, because the column reads alias CC, which
    // exists only through that join.
    if (FTemCredor) {
        virtuCampos = pesqcontrib_TextoSimNao(pesqcontrib_NumeroCredor, QStringLiteral("CREDOR")) + virtuCampos;
        virtuFrom += pesqcontrib_JoinCredor;
    } else {
        // A constant keeps the result's columns the same on installations without the creditor
        // table, so the fields defined at creation still fit.
        virtuCampos = QStringLiteral("CAST('Não' AS CHAR(3)) AS CREDOR, ") + virtuCampos;
    }

    const QString condicaoTD = CondicaoConstrutor(filtroTD);
    QString sql = pesqcontrib_SQLLista;
    sql.replace(QStringLiteral("%VIRTUCAMPOS"), virtuCampos);
    sql.replace(QStringLiteral("%TABELA"), tabela);
    sql.replace(QStringLiteral("%FILTROPESSOA"), filtroPessoa);
    // This join comes after the addresses and before the yes/no joins; it needs only the alias TD.
    sql.replace(QStringLiteral("%FILTROVINCULO"), FSomenteVinculados ? FFiltroVinculo.join(u' ') : QString());
    sql.replace(QStringLiteral("%VIRTUFROM"), virtuFrom);
    // The composer's condition goes in last, so a text inside it that looks like one of the
    // markers is not replaced.
    sql.replace(QStringLiteral("%FILTROTD"),
                condicaoTD.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicaoTD);

    // The old result is closed first, then the statement is set, and the parameters are bound to
    // that new statement before it is opened.
    FLista.Fechar();
    FLista.DefinirSQL(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        FLista.DefinirParametro(it.key(), it.value());
    FLista.Abrir();
}

// Walks the condition once and copies it piece by piece: quoted texts, words, then single
// characters. "CREDOR = 1 AND TD.NOME_RAZAO = 'CREDOR'" has only its first word replaced, by the
// CASE over CC.ID_PESSOA; the quoted one is data and stays.
QString TPesquisaContribuinte::CondicaoConstrutor(const QString &condicao) const
{
    // Replaces the bare words CREDOR and PRESTADOR outside quoted texts.
    QString resultado;
    const qsizetype n = condicao.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = condicao.at(i);
        if (c == u'\'') {
            qsizetype fim = i + 1;
            while (fim < n) {
                if (condicao.at(fim) == u'\'') {
                    // A doubled quote is an escaped quote inside the text, not its end. In 'a''b'
                    // the scan jumps over the pair and stops at the last quote, so the six
                    // characters are copied as one piece.
                    if (fim + 1 < n && condicao.at(fim + 1) == u'\'') {
                        fim += 2;
                        continue;
                    }
                    break;
                }
                ++fim;
            }
            // Without a closing quote fim equals n; mid then returns just what is left, and the
            // next i ends the loop.
            resultado += condicao.mid(i, fim - i + 1);
            i = fim + 1;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype fim = i;
            // The whole word is taken before comparing, so a longer name such as CREDOR2 or
            // CREDOR_X is left alone.
            while (fim < n && (condicao.at(fim).isLetterOrNumber() || condicao.at(fim) == u'_'))
                ++fim;
            const QString palavra = condicao.mid(i, fim - i);
            // A word right after a dot is a column of some alias, as in TD.CREDOR, and is not
            // replaced.
            const bool qualificada = i > 0 && condicao.at(i - 1) == u'.';
            // Without the creditor table alias CC is not joined, so the word becomes 0: "CREDOR =
            // 1" turns into "0 = 1" and finds nobody, in line with the constant 'Não' shown.
            if (!qualificada && palavra.compare(QStringLiteral("CREDOR"), Qt::CaseInsensitive) == 0)
                resultado += FTemCredor ? pesqcontrib_NumeroCredor : QStringLiteral("0");
            else if (!qualificada && palavra.compare(QStringLiteral("PRESTADOR"), Qt::CaseInsensitive) == 0)
                resultado += pesqcontrib_NumeroPrestador;
            else
                resultado += palavra;
            i = fim;
            continue;
        }
        resultado += c;
        ++i;
    }
    return resultado;
}

// Expects the document without punctuation, as Digitos holds it. The CNPJ with letters is tested
// first, since the digits test below would refuse it. For plain digits the length alone decides:
// 11 gives 1, 14 gives 0, and the check digits are not verified here.
int TPesquisaContribuinte::TipoDocNaoEncontrado(const QString &documento)
{
    if (pesqcontrib_CNPJComLetras(documento))
        return 0;
    if (documento.isEmpty() || !pesqcontrib_SoDigitos(documento))
        return -1;
    if (documento.size() == 11)
        return 1;
    if (documento.size() == 14)
        return 0;
    return -1;
}

// tipoDoc is the answer of TipoDocNaoEncontrado. Because 0 stands for a CNPJ, the offer to
// register tests for zero or more, and only -1 leaves it out.
QString TPesquisaContribuinte::MensagemNaoEncontrado(TPesqPessoa pesquisa, const QString &textoPesquisa,
                                                     bool somenteVinculados, int tipoDoc)
{
    QString mensagem = QStringLiteral("Não foi encontrado nenhum Contribuinte ");
    if (pesquisa == aPesqPessoaFisica)
        mensagem += QStringLiteral("pessoa física");
    else if (pesquisa == aPesqPessoaJuridica)
        mensagem += QStringLiteral("pessoa jurídica");
    mensagem += QStringLiteral(" para a pesquisa");
    if (!textoPesquisa.trimmed().isEmpty())
        mensagem += QStringLiteral(": ") + textoPesquisa.trimmed();
    // The hint is given only when the link filter was on, since clearing that option could then
    // widen the result.
    if (somenteVinculados)
        mensagem += QStringLiteral("\r\rPara mais resultados, repita a pesquisa com a opção\r"
                                   "\"Somente exibir pessoas vinculadas aos tributos\" desmarcada.");
    if (tipoDoc >= 0)
        mensagem += QStringLiteral("\r\rPara um novo cadastro com referência ao documento informado clique em Ok.");
    return mensagem;
}

bool LinhaBaixada(const TConjuntoDados &lista, int linha)
{
    // A list without the column or a row outside it counts as not closed, so the caller need not
    // check either beforehand.
    const int coluna = lista.IndiceCampo(QStringLiteral("DT_BAIXA"));
    if (coluna < 0 || linha < 0 || linha >= lista.Quantidade())
        return false;
    // The edit role asks for the value itself and not for its display text, so the null test does
    // not depend on how the date is shown.
    return !ValorNulo(lista.data(lista.index(linha, coluna), Qt::EditRole));
}

// The first two refusals are thrown at once, because without browsing state and a row there is
// nothing further to check. The rules about the row are collected first: a person of type 0 with
// ATIVO 0 and both options off gets one refusal with two lines.
int ValidarSelecaoContribuinte(const QString &acao, const TConjuntoDados &lista, bool selMigracao, bool selInativo)
{
    if (acao == QStringLiteral("Inserir") || acao == QStringLiteral("Editar"))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Usuário em Edição ou Inserção"));
    if (!lista.Ativo() || lista.Quantidade() == 0)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Nenhum registro selecionado"));
    const QVariant tipo = lista.Valor(QStringLiteral("ID_TP_ENTIDADE"));
    // A missing type counts like type 0; both mark a migration person.
    const bool migracao = ValorNulo(tipo) || tipo.toInt() == 0;
    // A null ATIVO converts to 0 and so counts as inactive.
    const bool inativo = lista.Valor(QStringLiteral("ATIVO")).toInt() == 0;
    // Every broken rule, one a line, in one refusal.
    QStringList recusas;
    if (migracao && !selMigracao)
        recusas << QStringLiteral("Usuário com tipo inválido para a seleção: ")
                       + lista.Valor(QStringLiteral("ENTIDADE")).toString();
    if (inativo && !selInativo)
        recusas << QStringLiteral("Usuário inativo não pode ser selecionado!");
    if (!recusas.isEmpty())
        throw ERecusa(QStringLiteral("Validar Condições de Seleção"), recusas.join(u'\n'));
    return lista.Valor(QStringLiteral("ID_PESSOA")).toInt();
}
