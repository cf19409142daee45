/*
 * Runs the register of debts: it composes the condition of the list, keeps the status filter,
 * writes edits and supplies texts and colours. Ativar must come first, since it reads Parametros
 * and opens the dictionary FDic, whose grid and record the other methods work on. A search becomes
 * a condition in Filtro; ChecaFiltro adds the status, execution and book clauses, and
 * ReaplicarFiltro hands the result to FDic and refreshes. An edit starts in Novo or Editar and
 * ends in Salvar or Cancelar. What the clerk may not do is thrown as ERecusa.
 */
#include "CadastroDividas.h"

#include "ArquivoIni.h"
#include "AtualizadorDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Configuracao.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ParametrosPagamentos.h"
#include "PegarLivro.h"
#include "ProcessoOcorrencia.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString cdiv_Modulo = QStringLiteral("KOLT");
const QString cdiv_ValorInvalido = QStringLiteral("Valor inválido!");
const QString cdiv_TituloFiltrar = QStringLiteral("Filtrar Dívidas");
const QString cdiv_NenhumStatus = QStringLiteral("Ao menos um status deve estar selecionado!");
const QString cdiv_SufixoAuditoria = QStringLiteral(" (Cadastro de Dívida Ativa)");

QString cdiv_Param(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, cdiv_Modulo, padrao).toString().trimmed();
}

bool cdiv_Sim(const QString &codigo, const QString &padrao)
{
    return cdiv_Param(codigo, padrao).toUpper() == QStringLiteral("S");
}

// A text that is no whole number, an empty one included, gives seErro and not the 0 that toInt
// would leave.
int cdiv_Inteiro(const QString &codigo, const QString &padrao, int seErro)
{
    bool ok = false;
    const int valor = cdiv_Param(codigo, padrao).toInt(&ok);
    return ok ? valor : seErro;
}

// A typed integer, or the clerk's "Valor inválido!".
qlonglong cdiv_LerInteiro(const QString &texto)
{
    // Callers put the parsed number into their SQL and not the typed text: " 12 " becomes 12,
    // while "12a" and an empty text are refused.
    bool ok = false;
    const qlonglong valor = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw ERecusa(cdiv_TituloFiltrar, cdiv_ValorInvalido);
    return valor;
}

// Gives one spelling per set: {6, 0, 0, 2} becomes "0,2,6", and an empty list an empty text.
// DefinirStatus compares these texts to see whether the choice changed, which works because order
// and duplicates are settled here. std::unique drops equal neighbours only, so the sort has to
// come first.
QString cdiv_ListaStatus(QList<int> status)
{
    std::sort(status.begin(), status.end());
    status.erase(std::unique(status.begin(), status.end()), status.end());
    QStringList textos;
    for (int s : status)
        textos.append(QString::number(s));
    return textos.join(QLatin1Char(','));
}

// Reads back the text of cdiv_ListaStatus, but also what stands in the user's file or in DIVFLTST,
// so it drops whatever is no code from 0 to 6: "7,2,x,2" gives {2}. A new status needs this range
// widened along with TextosStatus.
QList<int> cdiv_StatusDoTexto(const QString &texto)
{
    QList<int> status;
    for (const QString &parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int s = parte.trimmed().toInt(&ok);
        if (ok && s >= 0 && s <= 6 && !status.contains(s))
            status.append(s);
    }
    std::sort(status.begin(), status.end());
    return status;
}

// The debt references that one query answers, joined by ",".
QString cdiv_Referencias(const QString &sql)
{
    // An empty text means that no debt was found. CondicaoEndereco then leaves the module out,
    // since "in ()" is not valid SQL.
    QStringList lista;
    for (int d000 : InteirosSQL(AliasPadrao, sql, {}))
        lista.append(QString::number(d000));
    return lista.join(QLatin1Char(','));
}

// The most keys a condition lists by value; past it the condition keeps its
// subquery. Firebird takes at most 1,500 values in one "in" list and 64 KB
// of statement text.
constexpr int cdiv_MaximoChaves = 2000;
// Kept under the limit of 1,500 values: 1,500 keys go out as one list of 1,000 and one of 500.
constexpr int cdiv_ChavesPorLista = 1000;

// "coluna in (k1, k2, ...)" over the keys one indexed query answers, the
// lists cut to what the servers take; "(1 = 0)" when it answers none, and
// the subquery itself when it answers more than a condition lists. A
// condition "in (select ...)" on the register is checked row by row down
// the register's order on Firebird, reading every debt when the keys are
// few: listed, the keys go through the column's index.
QString cdiv_CondicaoChaves(const QString &coluna, const QString &subconsulta, const QString &sql,
                            const TValoresSQL &valores)
{
    // sql and subconsulta must select the same keys. sql carries bound values and runs now;
    // subconsulta carries literals, because it may end up inside the filter text, which travels
    // without values. Listed keys are a snapshot: a debt that joins a lot later appears only when
    // the filter is composed again.
    const QList<int> chaves = InteirosSQL(AliasPadrao, sql, valores);
    // arg with two texts fills both places in one pass, so a percent sign and digit inside the
    // subquery, say from a typed process number, are not taken for another place to fill.
    if (chaves.size() > cdiv_MaximoChaves)
        return QStringLiteral("%1 in (%2)").arg(coluna, subconsulta);
    if (chaves.isEmpty())
        return QStringLiteral("(1 = 0)");
    QStringList listas;
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += cdiv_ChavesPorLista) {
        QStringList numeros;
        for (const int chave : chaves.mid(inicio, cdiv_ChavesPorLista))
            numeros.append(QString::number(chave));
        listas.append(QStringLiteral("%1 in (%2)").arg(coluna, numeros.join(QLatin1Char(','))));
    }
    // Several lists need the outer parentheses, because the condition is later joined to others by
    // "and", which binds tighter than "or".
    return listas.size() == 1 ? listas.first() : QStringLiteral("(") + listas.join(QStringLiteral(" or ")) + u')';
}

// A module with a row in UVE_VERSOES.
bool cdiv_Instalado(const QString &modulo)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_VERSOES where MODULO = :MODULO"),
                         {{QStringLiteral("MODULO"), modulo}})
               .toInt()
           > 0;
}

// The street columns of the modules the address item searches.
struct cdiv_ModuloEndereco
{
    // Used in three ways by cdiv_DividasDaRua: as the module asked of the dictionary, as the alias
    // of its table and as the value of D001.
    QString Codigo;
    QString Coluna;
};
const QList<cdiv_ModuloEndereco> &cdiv_ModulosEndereco()
{
    static const QList<cdiv_ModuloEndereco> modulos = {{QStringLiteral("IPTU"), QStringLiteral("I002")},
                                                       {QStringLiteral("PONF"), QStringLiteral("M015")},
                                                       {QStringLiteral("BLQ"), QStringLiteral("M003")},
                                                       {QStringLiteral("ZOC"), QStringLiteral("P006")}};
    return modulos;
}

// The debts of one module whose register row lies on the street.
QString cdiv_DividasDaRua(const cdiv_ModuloEndereco &m, const QString &modelo)
{
    // modelo is a condition on the street with the word CAMPO where the column goes; for IPTU it
    // becomes IPTU.I002. A copy is filled, since replace changes its own string. The result is
    // empty both when the module's tables are not known and when no debt matches.
    QString sql;
    if (m.Codigo == QStringLiteral("ZOC")) {
        if (!ExisteTabela(AliasPadrao, QStringLiteral("DRYX_PESSOAS"))
            || !ExisteTabela(AliasPadrao, QStringLiteral("ZOC_CADASTRO_GUIAS")))
            return QString();
        // A ZOC debt hangs on a person: D019 holds the person's number as text, hence the cast.
        // The join on ZOC_CADASTRO_GUIAS keeps only people with a row there, and DISTINCT folds
        // the repeats that several such rows bring.
        sql = QStringLiteral("SELECT DISTINCT D.D000 AS INSCRICAO FROM DRYX_PESSOAS PES "
                             "INNER JOIN ZOC_CADASTRO_GUIAS CG ON (CG.C001 = PES.P000) "
                             "INNER JOIN KOLT_LDIVIDA D ON (D.D019 = CAST(PES.P000 AS VARCHAR(20))) AND (D.D001 = 'ZOC') "
                             "WHERE ")
              + QString(modelo).replace(QStringLiteral("CAMPO"), QStringLiteral("PES.P006"));
    } else {
        const TDicInfo dic = DicCamposLink(m.Codigo);
        if (dic.Tabela_Principal.isEmpty() || dic.Campo_Ident.isEmpty())
            return QString();
        const QString tabela = NomeSQL(dic.Tabela_Principal);
        const QString ident = NomeSQL(dic.Campo_Ident);
        // The model is joined on after arg has run, so the percent signs of a "like" in it are
        // left alone.
        sql = QStringLiteral("SELECT DISTINCT D.D000 AS INSCRICAO FROM %1 %2 "
                             "INNER JOIN KOLT_LDIVIDA D ON (D.D019 = %2.%3) AND (D.D001 = '%2') WHERE ")
                  .arg(tabela, m.Codigo, ident)
              + QString(modelo).replace(QStringLiteral("CAMPO"), m.Codigo + QLatin1Char('.') + m.Coluna);
    }
    return cdiv_Referencias(sql + QStringLiteral(" ORDER BY 1"));
}

} // namespace

const QString TCadastroDividas::Tabela = QStringLiteral("KOLT_LDIVIDA");
const QString TCadastroDividas::TabelaMemoria = QStringLiteral("KOLT_LDIVIDA_M");
const QString TCadastroDividas::ChaveGerencia = QStringLiteral("KOLT_GERE_CADIV");
const QString TCadastroDividas::ChavePesquisa = QStringLiteral("KOLT_PESQ_CADIV");
// Starts with " and" because it is appended as it stands to a finished condition; A is the alias
// of the register there.
const QString TCadastroDividas::CondicaoSemLivro = QStringLiteral(" and ((A.D002 <= 0) or (A.D002 is null))");
const QString TCadastroDividas::TituloCadastro = QStringLiteral("Cobrança Amigável");
// Windows colours 0xFFDCB9 and 0xBDFBF7 are BGR.
const QColor TCadastroDividas::CorCobrancaAmigavel = QColor(0xB9, 0xDC, 0xFF);
const QColor TCadastroDividas::CorPenhora = QColor(0xF7, 0xFB, 0xBD);

TParametrosCadastroDivida TParametrosCadastroDivida::Ler()
{
    TParametrosCadastroDivida p;
    // Two readings of a flag stand side by side in this method. cdiv_Sim is on for "S" alone,
    // while a comparison with "N" takes any other text as on. Exchanging one form for the other
    // changes the result for values such as "0" or "1".
    p.GradeAvancada = cdiv_Param(QStringLiteral("GRIDADV"), QStringLiteral("0")).toUpper() != QStringLiteral("N");
    p.FiltroRapido = cdiv_Sim(QStringLiteral("FICADDIV"), QStringLiteral("0"));
    // The quick filter wins: with both parameters at "S" only FiltroRapido is on, and Ativar does
    // not ask the dictionary for its own filter.
    p.FiltroDicionario = cdiv_Sim(QStringLiteral("FIDICDIV"), QStringLiteral("0")) && !p.FiltroRapido;
    p.FiltroPadrao = cdiv_Inteiro(QStringLiteral("FLTCOBAM"), QStringLiteral("2"), 2);
    p.SeletorColunas = cdiv_Sim(QStringLiteral("SELCADDV"), QStringLiteral("S"));
    p.StatusPadrao = cdiv_Param(QStringLiteral("DIVFLTST"), QString());
    p.ExibirExecucao = cdiv_Param(QStringLiteral("PREXECDA"), QStringLiteral("N")).toUpper() != QStringLiteral("N");
    const TParametrosPagamentos pagamentos = TParametrosPagamentos::Ler();
    bool atualizacaoNumero = false;
    p.Atualizacao = pagamentos.AtualizacaoDividas.toInt(&atualizacaoNumero);
    // Without this a value that is no number would stay at the 0 left by toInt, which
    // AtualizarDividaSelecionada takes as a mandatory calculation. With 1, AtualizarAposFiltro
    // does nothing.
    if (!atualizacaoNumero)
        p.Atualizacao = 1;
    p.AtualizarExecucao = cdiv_Param(QStringLiteral("ATDEXCDA"), QStringLiteral("N")).toUpper() != QStringLiteral("N");
    p.AtualizarSuspensas = cdiv_Sim(QStringLiteral("ATDIVSUS"), QStringLiteral("N"));
    p.AlteraDividaEmExecucao = cdiv_Sim(QStringLiteral("ACOREXDA"), QStringLiteral("N"));
    p.AcordoEmAjuizamento = cdiv_Sim(QStringLiteral("ACPREAJU"), QStringLiteral("N"));
    p.PermiteSuspenderExec = cdiv_Sim(QStringLiteral("SUSEXEC"), QStringLiteral("N"));
    p.DESPERAT = cdiv_Sim(QStringLiteral("DESPERAT"), QStringLiteral("N"));
    p.AlteraCarnesCancelados = cdiv_Sim(QStringLiteral("ALTCARCA"), QStringLiteral("N"));
    p.ALTVLRPA = cdiv_Sim(QStringLiteral("ALTVLRPA"), QStringLiteral("N"));
    const TParametrosDividas dividas = TParametrosDividas::Ler();
    p.FormulaExecucao = dividas.FormulaExecucao;
    p.ResponsavelGuia = pagamentos.ResponsavelGuia;
    p.MultaJuros = cdiv_Param(QStringLiteral("MULTJURO"), QStringLiteral("S")).toUpper() != QStringLiteral("N");
    p.FolhaInicial = dividas.FolhaInicial;
    p.ProcessoCadastro = QStringLiteral("PROC_DAT");
    return p;
}

TCadastroDividas::TCadastroDividas(TVarianteCadastroDivida variante)
    : FVariante(variante)
{
    // The dictionary names the table as the suite writes it.
    FDic.Table = QStringLiteral("KOLT_LDivida");
    FDic.KeyField = QStringLiteral("D000");
    FDic.Options = TDicionario_Dados::ddUseFilter;
    FDic.ComPaginas = true;
    // ChecaFiltro appends this text to each condition it composes, so the compact variant lists
    // only debts without a book; an empty text adds nothing.
    FiltroDividaInscrita = variante == TVarianteCadastroDivida::Compacto ? CondicaoSemLivro : QString();
}

TCadastroDividas::~TCadastroDividas() = default;

bool TCadastroDividas::Ativar()
{
    // Read first, because the starting filter and ChecaFiltro below depend on it.
    Parametros = TParametrosCadastroDivida::Ler();
    // The columns the window's rules read on every row, those the
    // database holds (seizure and protest come with later versions).
    QStringList adicionais;
    for (const QString &campo : {QStringLiteral("D002"), QStringLiteral("D029"), QStringLiteral("D005"),
                                 QStringLiteral("D016"), QStringLiteral("D019"), QStringLiteral("D004"),
                                 QStringLiteral("D001"), QStringLiteral("D038"), QStringLiteral("D073"),
                                 QStringLiteral("ID_EXECUCAO"), QStringLiteral("D077"), QStringLiteral("D069")})
        if (ExisteCampo(AliasPadrao, Tabela, campo))
            adicionais.append(campo);
    FDic.SetCamposAdicionais(adicionais.join(QLatin1Char(',')));
    // Both status fields are emptied before the first ChecaFiltro, so the condition that opens the
    // dictionary has no D029 clause and keeps nothing from an earlier activation. The user's list
    // is read once Activate has succeeded and enters the condition the next time ChecaFiltro runs.
    FStatus.clear();
    FiltroStatus.clear();
    // With the quick filter the list starts empty until the first filter.
    Filtro = Parametros.FiltroRapido ? QStringLiteral("A.D000 = -2") : Dicionario::ct0Igual0;
    FDic.SetExternalFilter(ChecaFiltro(Filtro));
    if (!FDic.Activate(Parametros.FiltroDicionario))
        return false;
    FStatus = LerStatus();
    FiltroStatus = cdiv_ListaStatus(FStatus);
    return true;
}

// ---- Composing the condition

QString TCadastroDividas::ChecaFiltro(const QString &c)
{
    // c goes in parentheses because it may hold an "or". With c "A.D017 = 5", statuses "0,1" and
    // executions hidden, the result is "(A.D017 = 5) and (A.D029 in (0,1)) and (A.D016 = 'N')",
    // followed by the book clause in the compact variant.
    QString condicao = FiltroStatus.isEmpty()
                           ? QStringLiteral("(%1)").arg(c)
                           : QStringLiteral("(%1) and (A.D029 in (%2))").arg(c, FiltroStatus);
    if (!Parametros.ExibirExecucao) {
        condicao += QStringLiteral(" and (A.D016 = 'N')");
        // Keeps the reverse search, the same c among debts whose D016 is not "N", for
        // MensagemNaoEncontrado to count. The last call of ChecaFiltro therefore decides what is
        // counted. c has no parentheses here, so a condition with an "or" must bring its own, as
        // CondicaoEndereco and cdiv_CondicaoChaves do.
        FiltroVerificaDivida = c + QStringLiteral(" and (A.D016 <> 'N')");
    } else {
        FiltroVerificaDivida = Dicionario::ct0Igual0;
    }
    return condicao + FiltroDividaInscrita;
}

void TCadastroDividas::ReaplicarFiltro()
{
    // Takes Filtro and FiltroStatus as they stand, so callers set them before the call.
    FDic.SetExternalFilter(ChecaFiltro(Filtro));
    FDic.Refresh();
}

// ---- Quick filter

QStringList TCadastroDividas::ItensFiltroRapido()
{
    // Positions matter: MontarFiltroRapido picks the caption by the number of the
    // TItemFiltroRapido value, so list and enumeration must keep the same order.
    return {QStringLiteral("Devedor"),          QStringLiteral("Inscrição da dívida"),
            QStringLiteral("Inscrição de origem"), QStringLiteral("Pesquisa total"),
            QStringLiteral("Ref. Dívida"),      QStringLiteral("Inscrição Mestre"),
            QStringLiteral("Co-Responsável"),   QStringLiteral("Endereço"),
            QStringLiteral("Processo de Execução"), QStringLiteral("Processo CNJ"),
            QStringLiteral("Lote de Execução"), QStringLiteral("Período de Prescrição")};
}

QList<TModuloFiltro> TCadastroDividas::ModulosFiltro()
{
    // A module is chosen by its position in this list. The empty code in the first row means no
    // restriction, and the callers fall back to that row when the index is out of range.
    return {{QStringLiteral("Todos"), QString()},
            {QStringLiteral("Contribuição de Melhorias"), QStringLiteral("BLQ")},
            {QStringLiteral("Cemitério"), QStringLiteral("DAV")},
            {QStringLiteral("Fiscalização"), QStringLiteral("YOTZ")},
            {QStringLiteral("Imobiliário"), QStringLiteral("IPTU")},
            {QStringLiteral("Mobiliário"), QStringLiteral("PONF")},
            {QStringLiteral("Receitas Diversas"), QStringLiteral("ZOC")},
            {QStringLiteral("Multas de Trânsito"), QStringLiteral("WEXL")}};
}

TFiltroRapidoMontado TCadastroDividas::MontarFiltroRapido(const TPedidoFiltroRapido &pedido) const
{
    // Only builds the filter: the list changes when the result goes to AplicarFiltroRapido. A
    // missing value returns with an empty Condicao, which that method ignores, while a number of
    // the wrong form throws ERecusa.
    const QList<TModuloFiltro> modulos = ModulosFiltro();
    const TModuloFiltro modulo = modulos.value(pedido.Modulo, modulos.first());
    const QString condModulo = modulo.Codigo.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" AND A.D001 = '%1' ").arg(modulo.Codigo);
    const QString v = pedido.Valor.trimmed();
    const QString item = ItensFiltroRapido().value(int(pedido.Item));
    TFiltroRapidoMontado f;
    switch (pedido.Item) {
    case TItemFiltroRapido::Devedor:
        if (pedido.Pessoa <= 0)
            return f;
        f.Condicao = QStringLiteral("A.D011 = %1").arg(pedido.Pessoa);
        f.Texto = QStringLiteral("Devedor = ") + pedido.NomePessoa;
        return f;
    case TItemFiltroRapido::InscricaoDivida:
        if (v.isEmpty())
            return f;
        f.Condicao = QStringLiteral("A.D017 = %1").arg(cdiv_LerInteiro(v));
        f.Texto = QStringLiteral("Inscrição da Dívida = ") + v;
        return f;
    case TItemFiltroRapido::InscricaoOrigem:
        if (v.isEmpty())
            return f;
        // D019 holds a person's number for ZOC and the key of the module's own register for
        // others, so equal numbers can belong to different modules; condModulo tells them apart.
        f.Condicao = QStringLiteral("A.D019 = ") + TextoLiteralSQL(v) + condModulo;
        f.Texto = QStringLiteral("Inscrição Origem = ") + v;
        return f;
    case TItemFiltroRapido::PesquisaTotal:
        f.Condicao = QStringLiteral("A.D000 >= 0");
        f.Texto = QStringLiteral("Pesquisa Total");
        return f;
    case TItemFiltroRapido::RefDivida:
        if (v.isEmpty())
            return f;
        f.Condicao = QStringLiteral("A.D000 = %1").arg(cdiv_LerInteiro(v));
        f.Texto = QStringLiteral("Ref. Dívida = ") + v;
        return f;
    case TItemFiltroRapido::InscricaoMestre: {
        if (v.isEmpty())
            return f;
        f.Condicao = QStringLiteral("A.D043 = ") + TextoLiteralSQL(v) + condModulo;
        QString legenda = FDic.GetCaption(QStringLiteral("D043"));
        if (legenda.isEmpty())
            legenda = QStringLiteral("Inscrição Mestre");
        f.Texto = legenda + QStringLiteral(" = ") + v;
        return f;
    }
    case TItemFiltroRapido::CoResponsavel:
        if (pedido.Pessoa <= 0)
            return f;
        f.Condicao = CondicaoCoResponsavel(pedido.Pessoa);
        f.Texto = QStringLiteral("Co-Responsável = ") + pedido.NomePessoa;
        return f;
    case TItemFiltroRapido::Endereco:
        if (pedido.Logra.LograFiltro.isEmpty())
            return f;
        f.Condicao = CondicaoEndereco(pedido.Modulo, pedido.Logra);
        f.Texto = QStringLiteral("Endereço = ") + pedido.Logra.LograApresentacao;
        return f;
    case TItemFiltroRapido::ProcessoExecucao: {
        if (v.isEmpty())
            return f;
        // "123/2024" gives number 123 and year 2024. Without a slash the year is empty and sets no
        // condition; "/2024" has no number and is refused.
        const QString numero = v.section(QLatin1Char('/'), 0, 0).trimmed();
        const QString ano = v.section(QLatin1Char('/'), 1, 1).trimmed();
        if (numero.isEmpty())
            throw ERecusa(cdiv_TituloFiltrar, cdiv_ValorInvalido);
        // The condition is written twice, with literals for the subquery and with bound values for
        // the query that runs now. An added criterion has to go into both.
        QString cond = QStringLiteral("pr_execucao = ") + TextoLiteralSQL(numero);
        TValoresSQL valores = {{QStringLiteral("NUMERO"), numero}};
        QString condVinculada = QStringLiteral("pr_execucao = :NUMERO");
        if (!ano.isEmpty()) {
            const qlonglong numeroAno = cdiv_LerInteiro(ano);
            cond += QStringLiteral(" and pr_execucao_ano = %1").arg(numeroAno);
            condVinculada += QStringLiteral(" and pr_execucao_ano = :ANO");
            valores.append({QStringLiteral("ANO"), numeroAno});
        }
        f.Condicao = cdiv_CondicaoChaves(
            QStringLiteral("A.ID_EXECUCAO"), QStringLiteral("select id_execucao from kolt_execucao where %1").arg(cond),
            QStringLiteral("select id_execucao from kolt_execucao where %1 order by 1").arg(condVinculada), valores);
        f.Texto = item + QStringLiteral(" = ") + v;
        return f;
    }
    case TItemFiltroRapido::ProcessoCNJ:
        if (v.isEmpty())
            return f;
        f.Condicao = cdiv_CondicaoChaves(
            QStringLiteral("A.ID_EXECUCAO"),
            QStringLiteral("select id_execucao from kolt_execucao where processo_cnj = %1").arg(TextoLiteralSQL(v)),
            QStringLiteral("select id_execucao from kolt_execucao where processo_cnj = :CNJ order by 1"),
            {{QStringLiteral("CNJ"), v}});
        f.Texto = item + QStringLiteral(" = ") + v;
        return f;
    case TItemFiltroRapido::LoteExecucao: {
        if (v.isEmpty())
            return f;
        const qlonglong lote = cdiv_LerInteiro(v);
        // The query that runs now drops nulls and repeats so that they do not count towards
        // cdiv_MaximoChaves. The subquery needs neither step, as "in" gives the same debts with
        // them.
        f.Condicao = cdiv_CondicaoChaves(
            QStringLiteral("A.D000"), QStringLiteral("select id_divida from zeq_lote_inscricoes where id_lote = %1").arg(lote),
            QStringLiteral("select distinct id_divida from zeq_lote_inscricoes where id_lote = :LOTE "
                           "and id_divida is not null order by 1"),
            {{QStringLiteral("LOTE"), lote}});
        f.Texto = item + QStringLiteral(" = ") + v;
        return f;
    }
    case TItemFiltroRapido::PeriodoPrescricao:
        // Both dates are needed. The end gets 23:59:59 so that its day counts in full: 01/03/2024
        // to 31/03/2024 asks between '2024-03-01' and '2024-03-31 23:59:59'.
        if (!pedido.De.isValid() || !pedido.Ate.isValid())
            return f;
        // Dates as ISO literals, which both servers read as timestamps.
        f.Condicao = QStringLiteral("A.D069 between %1 and %2")
                         .arg(TextoLiteralSQL(pedido.De.toString(QStringLiteral("yyyy-MM-dd"))),
                              TextoLiteralSQL(pedido.Ate.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")));
        f.Texto = QStringLiteral("Perído de prescrição entre %1 e %2")
                      .arg(pedido.De.toString(QStringLiteral("dd/MM/yyyy")), pedido.Ate.toString(QStringLiteral("dd/MM/yyyy")));
        return f;
    }
    return f;
}

void TCadastroDividas::AplicarFiltroRapido(const TFiltroRapidoMontado &filtro)
{
    // An empty condition leaves the current list alone. Any other replaces the composed filter
    // too, which ClearFilter drops before the refresh; Filtrar does the reverse and resets the
    // quick one.
    if (filtro.Condicao.isEmpty())
        return;
    Filtro = filtro.Condicao;
    FiltroRapido = filtro.Texto;
    FDic.ClearFilter();
    ReaplicarFiltro();
}

QString TCadastroDividas::MensagemNaoEncontrado() const
{
    if (!Vazio())
        return QString();
    if (Parametros.ExibirExecucao)
        return QStringLiteral("Não Existe Dívida para Esta Inscrição!");
    // Counts what the same search finds outside D016 "N" with a status below 3: open, in agreement
    // or in execution. The clerk's choice of statuses is not applied. FiltroVerificaDivida comes
    // from the last ChecaFiltro, so the message holds for the filter last applied.
    const int emExecucao =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(*) as NumDividas from KOLT_LDIVIDA A where (%1) and (A.D029 < 3)%2")
                          .arg(FiltroVerificaDivida, FiltroDividaInscrita),
                      {})
            .toInt();
    QString texto = QStringLiteral("Não Existe Débito para Esta Inscrição na Dívida Ativa");
    if (emExecucao == 0)
        return texto + QLatin1Char('.');
    return texto + QStringLiteral(" ,Porém Existe(m) %1 Débito(s) em Execução Fiscal.").arg(emExecucao);
}

void TCadastroDividas::VerificarModuloEndereco(int modulo)
{
    const QList<TModuloFiltro> modulos = ModulosFiltro();
    const TModuloFiltro escolhido = modulos.value(modulo, modulos.first());
    // Neither module has a street column in cdiv_ModulosEndereco, so an address search could find
    // nothing of theirs. The refusal comes before any query runs.
    if (escolhido.Codigo == QStringLiteral("DAV") || escolhido.Codigo == QStringLiteral("WEXL"))
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Módulo ") + escolhido.Legenda
                                                      + QStringLiteral(" é incompatível com a pesquisa por endereços"));
}

// Asks the chosen modules that are installed for their debts on the street and joins the answers
// by "or": 4 and 9 from IPTU and 12 from ZOC give "(A.D000 in (4,9) or A.D000 in (12))". When none
// answers it throws, so the filter in force stays as it is.
QString TCadastroDividas::CondicaoEndereco(int modulo, const TFiltroLogra &logra) const
{
    VerificarModuloEndereco(modulo);
    const QList<TModuloFiltro> modulos = ModulosFiltro();
    const TModuloFiltro escolhido = modulos.value(modulo, modulos.first());
    QStringList buscar;
    if (escolhido.Codigo.isEmpty())
        buscar = {QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("BLQ"), QStringLiteral("ZOC")};
    else if (escolhido.Codigo == QStringLiteral("YOTZ"))
        buscar = {QStringLiteral("IPTU")};
    else
        buscar = {escolhido.Codigo};
    QStringList partes;
    for (const cdiv_ModuloEndereco &m : cdiv_ModulosEndereco()) {
        if (!buscar.contains(m.Codigo) || !cdiv_Instalado(m.Codigo))
            continue;
        const QString lista = cdiv_DividasDaRua(m, logra.LograFiltro);
        if (!lista.isEmpty())
            partes.append(QStringLiteral("A.D000 in (%1)").arg(lista));
    }
    if (partes.isEmpty())
        throw ERecusa(QStringLiteral("Filtro"), QStringLiteral("Nenhuma inscrição encontrada para o filtro"));
    return partes.size() == 1 ? partes.first() : QStringLiteral("(") + partes.join(QStringLiteral(" or ")) + u')';
}

QString TCadastroDividas::CondicaoCoResponsavel(int pessoa)
{
    // Runs one query for the person and returns its first column as SQL literals, ready for an
    // "in" list.
    const auto textos = [&](const QString &sql) {
        QStringList lista;
        TConsulta q(AliasPadrao);
        q.Preparar(sql);
        q.Vincular(QStringLiteral("PESSOA"), pessoa);
        q.Executar();
        while (q.Proximo())
            lista.append(TextoLiteralSQL(q.Valor(0).toString().trimmed()));
        return lista;
    };
    // The holder's rows and the partner's rows each by their own index: one
    // condition "or" across the two tables would read the whole register.
    const QStringList empresas = textos(QStringLiteral(
        "select M.M000 from DRYX_MOBILIARIO M where M.M001 = :PESSOA "
        "union select M.M000 from DRYX_SOCIOS S join DRYX_MOBILIARIO M on (M.REFERENCIAL = S.REFERENCIAL_MOB) "
        "where S.CODIGO_SOCIO = :PESSOA and S.MODULO = 'PONF' "
        "order by 1"));
    const QStringList imoveis = textos(QStringLiteral(
        "select I.I000 from DRYX_IMOVEIS I where I.I001 = :PESSOA "
        "union select I.I000 from DRYX_SOCIOS S join DRYX_IMOVEIS I on (I.REFERENCIAL = S.REFERENCIAL_MOB) "
        "where S.CODIGO_SOCIO = :PESSOA and S.MODULO = 'IPTU' "
        "order by 1"));
    // Companies bring the module PONF; properties bring IPTU and also BLQ. Company 10 and property
    // 77 give A.D019 in ('10','77') and A.D001 in ('PONF','IPTU','BLQ').
    QStringList inscricoes;
    QStringList modulos;
    if (!empresas.isEmpty()) {
        inscricoes += empresas;
        modulos.append(QStringLiteral("'PONF'"));
    }
    if (!imoveis.isEmpty()) {
        inscricoes += imoveis;
        modulos.append(QStringLiteral("'IPTU'"));
        modulos.append(QStringLiteral("'BLQ'"));
    }
    // An empty "in" list would break the statement, so a condition with a module code that
    // ModulosFiltro does not have takes its place. The clerk gets an empty list, not the refusal
    // of CondicaoEndereco.
    if (inscricoes.isEmpty())
        return QStringLiteral("A.D019 in ('-1') and A.D001 in ('x') ");
    return QStringLiteral("A.D019 in (%1) and A.D001 in (%2) ")
        .arg(inscricoes.join(QLatin1Char(',')), modulos.join(QLatin1Char(',')));
}

// ---- Filter composer

bool TCadastroDividas::Filtrar()
{
    // When the composer answers false, both filters stay as they were. Otherwise the quick filter
    // is reset, and its text must be exactly "Pesquisa Total": TituloConsulta looks for it to
    // print the composed text alone.
    if (!FDic.FilterExecute())
        return false;
    FiltroRapido = QStringLiteral("Pesquisa Total");
    Filtro = Dicionario::ct0Igual0;
    ReaplicarFiltro();
    return true;
}

bool TCadastroDividas::FiltroComposto() const
{
    const TConstrutorDeFiltro *f = FDic.FilterObj();
    return f && !f->Resultado.isEmpty() && f->Resultado != Dicionario::ct0Igual0P;
}

QString TCadastroDividas::TextoComposto() const
{
    const TConstrutorDeFiltro *f = FDic.FilterObj();
    return f ? f->LinhaApres.trimmed() : QString();
}

// ---- Status filter

QStringList TCadastroDividas::TextosStatus()
{
    // The position is the D029 code, from 0 to 6, so the order is fixed by the stored data.
    // CorStatus and the tests on single codes follow the same numbers.
    return {QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"), QStringLiteral("Em Execução"),
            QStringLiteral("Quitado"),   QStringLiteral("Cancelado"), QStringLiteral("Anistiada"),
            QStringLiteral("Suspenso")};
}

QString TCadastroDividas::ArquivoStatus()
{
    return QDir(PastaConfiguracoesModulo()).filePath(QStringLiteral("status.ini"));
}

QString TCadastroDividas::ArquivoLayout(const QString &arquivo)
{
    // The user's name becomes part of the file name here, so NomeArquivoSeguro gets the two
    // joined. The status file is shared instead, with one section per user.
    return QDir(PastaConfiguracoesModulo()).filePath(NomeArquivoSeguro(Info.Usuario + arquivo));
}

QList<int> TCadastroDividas::LerStatus() const
{
    // The user's saved list comes first, then DIVFLTST, then open, in agreement, in execution and
    // suspended. The last step also catches a text without a valid code, such as "9,x": an empty
    // list would make ChecaFiltro drop the status clause and show every status.
    QList<int> status = cdiv_StatusDoTexto(
        LerIni(ArquivoStatus(), Info.Usuario, QStringLiteral("STATUS"), Parametros.StatusPadrao));
    if (status.isEmpty())
        status = {0, 1, 2, 6};
    return status;
}

bool TCadastroDividas::DefinirStatus(QList<int> status)
{
    // Returns true only when the list was reloaded: choosing {6, 0} after {0, 6} gives the same
    // text and costs no query. An empty choice is refused, since ChecaFiltro would read it as no
    // restriction at all.
    const QString lista = cdiv_ListaStatus(status);
    if (lista.isEmpty())
        throw ERecusa(QStringLiteral("Filtro por Status"), cdiv_NenhumStatus);
    FStatus = cdiv_StatusDoTexto(lista);
    if (lista == FiltroStatus)
        return false;
    FiltroStatus = lista;
    ReaplicarFiltro();
    return true;
}

QList<int> TCadastroDividas::StatusMarcados() const
{
    return FStatus;
}

void TCadastroDividas::SalvarStatus() const
{
    if (FStatus.isEmpty())
        return;
    // The folder may not exist yet when the first choice is saved, so it is made before the write.
    QDir().mkpath(QFileInfo(ArquivoStatus()).absolutePath());
    GravarIni(ArquivoStatus(), Info.Usuario, QStringLiteral("STATUS"), cdiv_ListaStatus(FStatus));
}

// ---- Value update

QString TCadastroDividas::ListaAtualizacao() const
{
    // The status part has its own parentheses because it may hold an "or" and is followed by
    // "and". With suspended debts allowed and executions not, it reads "(A.D029 = 0 or A.D029 = 6)
    // and (A.D016 = 'N')". It is added to the dictionary's current filter, so only debts of the
    // present search are updated.
    QString condicao = QStringLiteral("(A.D029 = 0");
    if (Parametros.AtualizarSuspensas)
        condicao += QStringLiteral(" or A.D029 = 6");
    condicao += u')';
    if (!Parametros.AtualizarExecucao)
        condicao += QStringLiteral(" and (A.D016 = 'N')");
    QStringList lista;
    for (int d000 : InteirosSQL(AliasPadrao,
                                QStringLiteral("select A.D000 from KOLT_LDIVIDA A where %1 and %2 order by A.D000")
                                    .arg(FDic.GetFilter(), condicao),
                                {}))
        lista.append(QString::number(d000));
    return lista.join(QStringLiteral(", "));
}

// Created at the first use and kept for later ones. The formula is set at that moment only, so a
// later change of Parametros does not reach an updater that already exists.
IAtualizaDivida &TCadastroDividas::Atualizador()
{
    if (!FAtualizador) {
        FAtualizador = TFabrica<IAtualizaDivida>::Criar();
        FAtualizador->SetFormulaPadrao(Parametros.FormulaExecucao);
    }
    return *FAtualizador;
}

bool TCadastroDividas::AtualizarDividaSelecionada(const QString &lista, int parametro)
{
    // Cleared before any return, so that refusals of an earlier run are not shown as belonging to
    // this one.
    FRecusasAtualizacao.clear();
    // A list without a comma is one debt. It is judged by D016 of the current record, not by the
    // number in the list; a longer list is taken as already filtered by the caller.
    if (!lista.contains(QLatin1Char(',')) && !Parametros.AtualizarExecucao) {
        const QString d016 = Valor(QStringLiteral("D016")).toString().trimmed();
        if (!Vazio() && d016 != QStringLiteral("N"))
            return false;
    }
    // parametro 1 means no update, 0 a mandatory calculation, and other values a calculation that
    // is not mandatory.
    if (parametro == 1 || lista.trimmed().isEmpty())
        return false;
    IAtualizaDivida &atualizador = Atualizador();
    // ListaAtualizacao joins with ", ", and the updater is given the numbers without spaces.
    // Refusals are read after Calcular, once the run is over.
    atualizador.SetConcatenacaoD000(QString(lista).remove(QLatin1Char(' ')));
    atualizador.SetCalculoObrigatorio(parametro == 0);
    atualizador.Preparar();
    atualizador.Calcular();
    FRecusasAtualizacao = atualizador.Recusas();
    return true;
}

bool TCadastroDividas::AtualizarAposFiltro()
{
    FRecusasAtualizacao.clear();
    if (Parametros.Atualizacao == 1)
        return false;
    const QString lista = ListaAtualizacao();
    const bool rodou = AtualizarDividaSelecionada(lista, Parametros.Atualizacao);
    // The refresh is needed only after a run, to bring the new values into the grid.
    if (rodou)
        FDic.Refresh();
    return rodou;
}

// ---- The current debt

bool TCadastroDividas::Vazio() const
{
    // Asks the grid's set, while Editando, Inserindo and Valor ask the record's. A set that is
    // missing or not open counts as empty, so callers need no test of their own.
    const TConjuntoDados *grade = FDic.GridDataSet();
    return !grade || !grade->Ativo() || grade->Vazio();
}

bool TCadastroDividas::Editando() const
{
    const TConjuntoDados *r = FDic.DataSet();
    return r && (r->Estado() == TEstadoDados::Edicao || r->Estado() == TEstadoDados::Insercao);
}

bool TCadastroDividas::Inserindo() const
{
    const TConjuntoDados *r = FDic.DataSet();
    return r && r->Estado() == TEstadoDados::Insercao;
}

QVariant TCadastroDividas::Valor(const QString &campo) const
{
    const TConjuntoDados *r = FDic.DataSet();
    // An empty set still has values while a record is being inserted, hence the test on Editando.
    // A column that this database does not hold gives a null value, not an error, which lets the
    // rules ask for optional columns such as D077.
    if (r && r->Ativo() && (!r->Vazio() || Editando()) && r->IndiceCampo(campo) >= 0)
        return r->Valor(campo);
    return QVariant();
}

int TCadastroDividas::DividaAtual() const
{
    const QVariant d000 = Valor(QStringLiteral("D000"));
    // Gives 0 when there is no current debt.
    return InteiroOuZero(d000);
}

QVariant TCadastroDividas::ValorLinha(int linha, const QString &campo) const
{
    const TConjuntoDados *grade = FDic.GridDataSet();
    const int coluna = grade ? grade->IndiceCampo(campo) : -1;
    // A row the grid has not read yet gives null, like an unknown column or a negative row.
    // Callers must take null as not known, which is how TextoStatusLinha treats it.
    if (coluna < 0 || linha < 0 || !grade->LinhaLida(linha))
        return QVariant();
    return grade->index(linha, coluna).data(Qt::EditRole);
}

// ---- Hand entry

TNovaDivida TCadastroDividas::PropostaNova() const
{
    // Numbers to show in a new record, drawn without reserving them: two clerks may see the same
    // ones. LerNumerosNovos replaces D000 and D017 during Salvar, while book and page stay as
    // proposed here or as the clerk leaves them.
    TNovaDivida n;
    n.D000 = ProximoNumeroMacro(AliasPadrao, Tabela, QStringLiteral("D000"), QString());
    n.D017 = ProximoNumeroMacro(AliasPadrao, Tabela, QStringLiteral("D017"),
                                QStringLiteral("D028 = '%1'").arg(Info.Data.isValid() ? Info.Data.year()
                                                                                      : QDate::currentDate().year()));
    // The next number less one is the highest open book: with books 3 and 5 open, 6 - 1 = 5.
    n.D002 = ProximoNumeroMacro(AliasPadrao, QStringLiteral("KOLT_LIVROS"), QStringLiteral("REFERENCIAL"),
                                QStringLiteral("STATUS = 'A'"))
             - 1;
    const int proxima = ProximoNumeroMacro(AliasPadrao, QStringLiteral("KOLT_LIVROS"), QStringLiteral("ULTIMA_PAGINA"),
                                           QStringLiteral("REFERENCIAL = %1").arg(n.D002));
    // The page after the book's last one, but not below FolhaInicial: a last page of 12 gives 13,
    // or 20 when FolhaInicial is 20.
    n.D005 = std::max(proxima, Parametros.FolhaInicial);
    return n;
}

void TCadastroDividas::Novo()
{
    ValidarTransacao();
    // Read before Append, so that a query that fails leaves no half-filled record in insertion.
    const TNovaDivida n = PropostaNova();
    FDic.Append();
    TConjuntoDados &r = *FDic.DataSet();
    r.DefinirValor(QStringLiteral("D000"), n.D000);
    r.DefinirValor(QStringLiteral("D017"), n.D017);
    r.DefinirValor(QStringLiteral("D028"), QString::number(Info.Data.isValid() ? Info.Data.year()
                                                                               : QDate::currentDate().year()));
    r.DefinirValor(QStringLiteral("D002"), n.D002);
    r.DefinirValor(QStringLiteral("D005"), n.D005);
}

void TCadastroDividas::Editar()
{
    ValidarTransacao();
    if (Vazio())
        return;
    // A record without D077L gives an empty text here, and the edit goes on.
    const QString protesto = Valor(QStringLiteral("D077L")).toString().trimmed();
    if (protesto.compare(QStringLiteral("Aguardando Protesto"), Qt::CaseInsensitive) == 0)
        throw ERecusa(QStringLiteral("Editar"), QStringLiteral("Dívida aguardando protesto, não pode ser modificada."));
    FDic.Edit();
}

void TCadastroDividas::VerificarGravacao() const
{
    const TConjuntoDados *r = FDic.DataSet();
    if (!r)
        return;
    if (r->Valor(QStringLiteral("D011")).isNull())
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("É Obrigatório informar o Devedor."));
    if (r->Valor(QStringLiteral("D002")).isNull())
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("É Obrigatório informar o Livro de Inscrição na Divida."));
}

// A new debt takes its key from the table's generator and its inscription
// number within its inscription year, both drawn in the save's unit of work.
void TCadastroDividas::LerNumerosNovos(TConjuntoDados &r)
{
    // A year that is not one to four digits gives way to the working year, so only digits reach
    // the condition on D028 below. D017 is counted within this year, which is why the year must be
    // settled first.
    QString ano = r.Valor(QStringLiteral("D028")).toString().trimmed();
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,4}$"));
    if (!soDigitos.match(ano).hasMatch()) {
        ano = QString::number(Info.Data.isValid() ? Info.Data.year() : QDate::currentDate().year());
        r.DefinirValor(QStringLiteral("D028"), ano);
    }
    r.DefinirValor(QStringLiteral("D037"), QStringLiteral("002"));
    r.DefinirValor(QStringLiteral("D000"), getGeneratorValor(QStringLiteral("KOLT_LDIVIDA_G01"), 1));
    // Needs the transaction that Salvar has opened: the locked draw keeps two clerks who save in
    // the same year from taking the same number, and that must hold until the record is written.
    r.DefinirValor(QStringLiteral("D017"), ProximoNumeroMacroTravado(AliasPadrao, Tabela, QStringLiteral("D017"),
                                                                     QStringLiteral("D028 = '%1'").arg(ano)));
}

bool TCadastroDividas::Salvar()
{
    TConjuntoDados *r = FDic.DataSet();
    if (!r || !Editando())
        return false;
    // These checks run before the transaction, so an incomplete record is refused without drawing
    // a number or locking a row.
    FDic.CheckPost();
    VerificarGravacao();
    // Kept now, because Post ends the insertion state and the audit text still has to tell the two
    // cases apart.
    const bool insercao = Inserindo();
    // From here to Confirmar, process, record and audit entry belong together. An existing debt is
    // locked first, and the save is refused when its row is gone; a new debt has no row to lock
    // and gets its numbers instead.
    TTransacao transacao(AliasPadrao);
    if (insercao) {
        LerNumerosNovos(*r);
    } else if (!TravarLinha(AliasPadrao, Tabela, {QStringLiteral("D000")},
                            {{QStringLiteral("D000"), r->Valor(QStringLiteral("D000"))}})) {
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("A dívida foi excluída por outro usuário."));
    }
    // Read after LerNumerosNovos, so the process and the audit entry carry the final number and
    // not the proposed one.
    const int d000 = r->Valor(QStringLiteral("D000")).toInt();
    const QString d019 = r->Valor(QStringLiteral("D019")).toString().trimmed();
    // A false answer leaves before Post and Confirmar, so the record stays in edit with what the
    // clerk typed.
    if (!GravarProcesso(cdiv_Modulo, d000, 205, Parametros.ProcessoCadastro, QString()))
        return false;
    FDic.Post();
    const QString texto = (insercao ? QStringLiteral("Inseriu registro nº ") : QStringLiteral("Alterou registro nº "))
                          + QString::number(d000) + QStringLiteral(" |Inscr. Origem: ") + d019
                          + cdiv_SufixoAuditoria;
    TAuditoria().AuditarAcesso(ChaveGerencia, texto);
    // Comes before the refresh, so that the list is read again with the debt already confirmed.
    transacao.Confirmar();
    FDic.Refresh();
    return true;
}

void TCadastroDividas::Cancelar()
{
    if (Editando())
        FDic.Cancel();
}

void TCadastroDividas::DefinirLivroExecucao(int livro)
{
    TConjuntoDados *r = FDic.DataSet();
    if (!r || !Editando())
        return;
    // -1 stands for no execution book and is stored as null.
    if (livro == -1) {
        r->DefinirValor(QStringLiteral("D026"), QVariant());
        return;
    }
    const QVariant pagina = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select ULTIMA_PAGINA from KOLT_LIVROS where REFERENCIAL = :LIVRO"),
        {{QStringLiteral("LIVRO"), livro}});
    r->DefinirValor(QStringLiteral("D026"), livro);
    // A book that is not found, or that has no last page, gives page 1.
    r->DefinirValor(QStringLiteral("D027"), pagina.isNull() ? 1 : pagina.toInt());
}

void TCadastroDividas::DefinirDevedor(int pessoa)
{
    TConjuntoDados *r = FDic.DataSet();
    if (!r || !Editando() || pessoa <= 0)
        return;
    r->DefinirValor(QStringLiteral("D011"), pessoa);
    // Reads the lookup fields again, so that what is shown of the debtor follows the new D011.
    FDic.RefreshLookups();
}

// ---- Printing

TTituloConsulta TCadastroDividas::TituloConsulta(const QString &rapido, const QString &composto, bool temDivida)
{
    // "Pesquisa Total" restricts nothing, so beside a composed filter it is left out. Any other
    // pair is joined: "Ref. Dívida = 5" and "Valor > 10" give "(Ref. Dívida = 5) e (Valor > 10)".
    QString f;
    if (rapido.isEmpty() && composto.isEmpty())
        f = QStringLiteral("Pesquisa não realizada.");
    else if ((rapido == QStringLiteral("Pesquisa Total") || rapido.isEmpty()) && !composto.isEmpty())
        f = composto;
    else if (!composto.isEmpty())
        f = QStringLiteral("(") + rapido + QStringLiteral(") e (") + composto + u')';
    else
        f = rapido;
    TTituloConsulta t;
    // A text of 140 characters or more gets a single line break after its 138th character,
    // wherever that falls in a word, and a margin to go with it. Shorter texts keep the default
    // margin.
    if (f.size() >= 140) {
        f.insert(138, QLatin1Char('\r'));
        t.Margem = 36000;
    }
    t.Filtro = f;
    t.Titulo = temDivida ? QStringLiteral("Dívida Ativas\r\nFiltro: ") + f
                         : QStringLiteral("Dívidas Ativas : Não existe Dívida para este Filtro\r\n Filtro : ") + f;
    return t;
}

void TCadastroDividas::AuditarFicha(bool individual) const
{
    const QString texto =
        individual ? QStringLiteral("Imprimiu o Relatório de Dívida Ativa de registro nº ")
                         + QString::number(DividaAtual()) + QStringLiteral(" | Inscr. Origem: ")
                         + Valor(QStringLiteral("D019")).toString().trimmed() + cdiv_SufixoAuditoria
                   : QStringLiteral("Imprimiu o Relatório de Dívida Ativa utilizando o filtro (") + TextoComposto()
                         + u')' + cdiv_SufixoAuditoria;
    TAuditoria().AuditarAcesso(ChaveGerencia, texto);
}

TSucessaoTributaria TCadastroDividas::SucessaoTributaria(const QString &inscricao)
{
    TSucessaoTributaria s;
    if (inscricao.trimmed().isEmpty())
        return s;
    TConsulta q(AliasPadrao);
    // Predecessor and successor come from subqueries and not from joins, so the row is answered
    // even when one or both are absent; the missing one ends as an empty text. An unknown
    // inscription leaves both empty.
    q.Preparar(QStringLiteral("select (select P.M000 from DRYX_MOBILIARIO P where P.REFERENCIAL = M.M059), "
                              "(select S.M000 from DRYX_MOBILIARIO S where S.REFERENCIAL = M.M060) "
                              "from DRYX_MOBILIARIO M where M.M000 = :INSCRICAO"));
    q.Vincular(QStringLiteral("INSCRICAO"), inscricao.trimmed());
    q.Executar();
    if (q.Proximo()) {
        s.Antecessora = q.Valor(0).toString().trimmed();
        s.Sucessora = q.Valor(1).toString().trimmed();
    }
    return s;
}

// ---- Display (Windows colours: purple, blue, red, green, gray, aqua, olive)

QColor TCadastroDividas::CorStatus(int status)
{
    // The codes are the positions of TextosStatus. An unknown code gives an invalid QColor, which
    // a caller can tell with isValid().
    switch (status) {
    case 0: return QColor(0x80, 0x00, 0x80);
    case 1: return QColor(0x00, 0x00, 0xFF);
    case 2: return QColor(0xFF, 0x00, 0x00);
    case 3: return QColor(0x00, 0x80, 0x00);
    case 4: return QColor(0x80, 0x80, 0x80);
    case 5: return QColor(0x00, 0xFF, 0xFF);
    case 6: return QColor(0x80, 0x80, 0x00);
    default: return QColor();
    }
}

QColor TCadastroDividas::CorAjuizamento(const QString &d016)
{
    // Blue also answers an empty or unknown code, just as TextoAjuizamento calls those "Não
    // Ajuizado". The two must be kept in step.
    const QString s = d016.trimmed().toUpper();
    if (s == QStringLiteral("P"))
        return QColor(0x00, 0x80, 0x00);
    if (s == QStringLiteral("S"))
        return QColor(0xFF, 0x00, 0x00);
    return QColor(0x00, 0x00, 0xFF);
}

QColor TCadastroDividas::CorProtesto(const QString &texto)
{
    // Goes by the first letter alone, so "Aguardando Protesto" is purple. The test for an empty
    // text must come before at(0), which needs at least one character.
    const QChar c = texto.trimmed().isEmpty() ? QChar() : texto.trimmed().at(0).toUpper();
    if (c == u'A')
        return QColor(0x80, 0x00, 0x80);
    if (c == u'P')
        return QColor(0xFF, 0x00, 0x00);
    if (c == u'S')
        return QColor(0x00, 0x00, 0x80);
    return QColor();
}

QString TCadastroDividas::TextoStatus(int status)
{
    // value() gives an empty text for a code outside the list, where at() would be an error.
    return TextosStatus().value(status);
}

QString TCadastroDividas::TextoStatusLinha(int linha, const QString &texto) const
{
    // Only paid (3) and cancelled (4) debts can get another text; the rest return here without a
    // query, as does a row not read yet.
    const QVariant status = ValorLinha(linha, QStringLiteral("D029"));
    if (status.isNull() || (status.toInt() != 3 && status.toInt() != 4))
        return texto;
    const int divida = ValorLinha(linha, QStringLiteral("D000")).toInt();
    // The answer is kept per debt, so drawing the same row again does not repeat the count.
    // Proprio is kept as well, which spares the debts that have nothing special.
    auto encontrado = FTextosStatus.constFind(divida);
    if (encontrado == FTextosStatus.constEnd()) {
        TTextoStatus tipo = TTextoStatus::Proprio;
        const QVariant execucao = ValorLinha(linha, QStringLiteral("ID_EXECUCAO"));
        if (status.toInt() == 3) {
            // The tests on the row stand first and spare the query: the debt needs an execution
            // and must come from IPTU before KOLT_EXECUCAO is asked. Where the database has no
            // ID_EXECUCAO the value is null and the text stays as it was.
            if (!execucao.isNull() && execucao.toInt() > 0
                && ValorLinha(linha, QStringLiteral("D001")).toString().trimmed() == QStringLiteral("IPTU")
                && ValorUnicoSQL(AliasPadrao,
                                 QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_EXECUCAO = :EXECUCAO "
                                                "and STATUS = 3 and ARREMATADO = 1"),
                                 {{QStringLiteral("EXECUCAO"), execucao.toInt()}})
                           .toInt()
                       > 0)
                tipo = TTextoStatus::Arrematacao;
        } else if (ValorUnicoSQL(AliasPadrao,
                                 QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA "
                                                "and STATUS = 2"),
                                 {{QStringLiteral("DIVIDA"), divida}})
                       .toInt()
                   > 0) {
            tipo = TTextoStatus::Excluido;
        }
        encontrado = FTextosStatus.insert(divida, tipo);
    }
    // An auction is added to the given text, while an exclusion replaces it.
    switch (encontrado.value()) {
    case TTextoStatus::Arrematacao:
        return texto + QStringLiteral(" por Arrematação");
    case TTextoStatus::Excluido:
        return QStringLiteral("Excluído");
    case TTextoStatus::Proprio:
        break;
    }
    return texto;
}

QString TCadastroDividas::TextoAjuizamento(const QString &d016)
{
    const QString s = d016.trimmed().toUpper();
    if (s == QStringLiteral("P"))
        return QStringLiteral("Em Ajuizamento");
    if (s == QStringLiteral("S"))
        return QStringLiteral("Em Execução");
    return QStringLiteral("Não Ajuizado");
}

// ---- The least book picker's list

QString SQLLivrosAbertos(const QString &tipo, const QString &ano)
{
    // tipo is at most one letter and ano at most six digits; either may be empty and then sets no
    // condition. "D" and "2024" add " and TIPO_LIVRO = 'D' and ANO = 2024".
    static const QRegularExpression letra(QStringLiteral("^[A-Za-z]?$"));
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{0,6}$"));
    const bool valido = letra.match(tipo).hasMatch() && digitos.match(ano.trimmed()).hasMatch();
    QString sql = QStringLiteral("select REFERENCIAL, LIVRO, ANO, ULTIMA_PAGINA from KOLT_LIVROS where STATUS = 'A'");
    // Keeps a valid statement with the same columns, so bad input gives the picker an empty list
    // and not an SQL error.
    if (!valido)
        return sql + QStringLiteral(" and 0=1");
    if (!tipo.isEmpty())
        sql += QStringLiteral(" and TIPO_LIVRO = ") + TextoLiteralSQL(tipo);
    // Only the first four digits count: "202412" asks for 2024.
    if (!ano.trimmed().isEmpty())
        sql += QStringLiteral(" and ANO = ") + QString::number(ano.trimmed().left(4).toInt());
    return sql + QStringLiteral(" order by REFERENCIAL");
}
