/*
 * Keeps the in-memory list of occurrences behind the grid for one origin, such as an instalment, a
 * carnê, a debt or an execution, and answers what the clerk may do with the current row. Vincular
 * binds the origin: it settles kind, rights and columns, then Preencher runs the queries and
 * CopiarLinhas copies the rows that pass the active filter. The refusal methods return an empty
 * text when the action is allowed, and are meant to be asked before acting. Changes go to the
 * database through TOcorrencia, after which the list is read again.
 */
#include "ListaOcorrencias.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DocumentosOcorrencia.h"
#include "Info.h"
#include "Ocorrencia.h"
#include "ParametrosOcorrencias.h"

namespace {

// The reference a binding of 0 takes: no origin has it, so nothing is listed.
constexpr int listaoco_SemOrigem = -1;

// The number of documents of an occurrence: its own and those linked to it,
// both of this module, counted by its principal id, so that a corrected
// occurrence counts the documents of the one it replaced.
const QString listaoco_Anexos = QStringLiteral(
    "  cast((select count(*) from uve_documento_digitalizado dd\n"
    "         where dd.id_reg_tabela = coalesce(nullif(a.id_principal, 0), a.referencial)\n"
    "           and upper(dd.tabela) = 'UVE_OCORRENCIAS' and dd.modulo = :modulo)\n"
    "     + (select count(*) from uve_doc_digit_origem o\n"
    "         join uve_documento_digitalizado dd on (dd.id_documento = o.id_documento)\n"
    "         where o.id_origem = coalesce(nullif(a.id_principal, 0), a.referencial)\n"
    "           and upper(dd.tabela) = 'UVE_OCORRENCIAS' and dd.modulo = :modulo) as integer) as qtdeanexo,\n");

// Shared start of both occurrence queries. This piece and the count above both end in a comma, so
// a query built on them must add at least one more column. They must also stay above those
// queries, since constants in one file are initialised in the order they are defined.
const QString listaoco_Colunas = QStringLiteral(
    "select\n"
    "  a.referencial, a.id_principal, a.ref_origem, a.tipo, a.ref_usuario, a.data, a.ult_alteracao,\n"
    "  a.historico, a.processo, a.editavel, a.motivo, a.id_tp_ocorrencia, a.id_ocorrencia, a.ativo,\n");

// The occurrences of one origin.
const QString listaoco_SqlOrigem = listaoco_Colunas + listaoco_Anexos + QStringLiteral(
    "  au.nome_completo as usuario, cast(null as integer) as id_divida, cast(null as varchar(25)) as ida\n"
    "from uve_ocorrencias a\n"
    "left join uve_usuarios au on (a.ref_usuario = au.codigo_usuario)\n"
    "where\n"
    "  (a.tipo = :tipo) and\n"
    "  (a.ref_origem = :referencial)\n"
    "order by\n"
    "  a.data desc");

// The occurrences of every debt of an execution, each row with the debt's
// reference and its inscription number and year. Debts without
// occurrences give rows without one, which the active filter drops.
const QString listaoco_SqlDividasExecucao = listaoco_Colunas + listaoco_Anexos + QStringLiteral(
    "  au.nome_completo as usuario,\n"
    "  d.d000 as id_divida,\n"
    "  cast(trim(cast(d.d017 as varchar(16))) || '/' || trim(cast(d.d028 as varchar(8))) as varchar(25)) as ida\n"
    "from\n"
    "  kolt_ldivida d\n"
    "left join uve_ocorrencias a on (a.ref_origem = d.d000 and a.tipo = :tipo)\n"
    "left join uve_usuarios au on (a.ref_usuario = au.codigo_usuario)\n"
    "where\n"
    "  d.id_execucao = :referencial\n"
    "order by\n"
    "  a.data desc");

// The instalment bound, or with "Todas as Parcelas" every instalment of its
// carnê.
const QString listaoco_SqlParcela = QStringLiteral(
    "select a.referencial_carne, a.referencial, a.parcela\n"
    "from kolt_parcelas a\n"
    "where a.referencial = :ref_parcela\n");
// Works only as a continuation of listaoco_SqlParcela, whose where clause it extends with "or". It
// uses the name :ref_parcela again, so Preencher binds that value once for both places.
const QString listaoco_SqlTodasParcelas = QStringLiteral(
    "  or a.referencial_carne = (select zb.referencial_carne from kolt_parcelas zb\n"
    "                            where zb.referencial = :ref_parcela)\n");

} // namespace

// "WUXE" is compared as a whole, since its ending "XE" would otherwise fall into Outra. The other
// kinds are told by letters three and four in either case: "kocd" gives "CD" and so Divida. A text
// of two letters or fewer leaves nothing to compare and gives Outra.
TEspecieOrigem EspecieDaOrigem(const QString &tipo)
{
    if (tipo.compare(QStringLiteral("WUXE"), Qt::CaseInsensitive) == 0)
        return TEspecieOrigem::Pessoa;
    const QString especie = tipo.mid(2, 2).toUpper();
    if (especie == QStringLiteral("PA"))
        return TEspecieOrigem::Parcela;
    if (especie == QStringLiteral("CA"))
        return TEspecieOrigem::Carne;
    if (especie == QStringLiteral("CD"))
        return TEspecieOrigem::Divida;
    if (especie == QStringLiteral("PR"))
        return TEspecieOrigem::Execucao;
    return TEspecieOrigem::Outra;
}

// The switch has no default, which lets a compiler warn when a new kind is added without words.
// For a person the words differ from those GravacaoOcorrencia.cpp writes: there "WUXE" becomes "do
// registro".
QString PalavrasOrigemFrame(TEspecieOrigem especie)
{
    switch (especie) {
    case TEspecieOrigem::Parcela:
        return QStringLiteral("da parcela");
    case TEspecieOrigem::Carne:
        return QStringLiteral("do carnê");
    case TEspecieOrigem::Divida:
        return QStringLiteral("do cadastro");
    case TEspecieOrigem::Execucao:
        return QStringLiteral("do processo de execução");
    case TEspecieOrigem::Pessoa:
        return QStringLiteral("da Pessoa");
    case TEspecieOrigem::Outra:
        break;
    }
    return QStringLiteral("do registro");
}

TPartesProcesso SepararProcesso(const QString &processo)
{
    // Cuts at the first slash: "12/2024" gives "12" and "2024", while "12/2024/3" gives "12" and
    // "2024/3". Without a slash the whole text is the number and the year stays empty.
    const int barra = processo.indexOf(u'/');
    if (barra < 0)
        return {processo, QString()};
    return {processo.left(barra), processo.mid(barra + 1)};
}

QString TextoParcela(int parcela)
{
    if (parcela == 0)
        return QStringLiteral("Única");
    // Keeps the last four digits so that the text with its "ª" fits the five characters of the
    // PARCELA field: 3 gives "3ª", 12345 gives "2345ª".
    return QString::number(parcela).right(4) + QStringLiteral("ª");
}

bool ConferenciaProcessoLigada()
{
    // Reads the parameters on every call. Vincular keeps the answer in ConferirProcessos, so a
    // changed parameter reaches the list at the next bind.
    return TParametrosOcorrencias::Ler().ConferenciaProtocolo();
}

// Checks in two steps: first whether the process exists, then whether its subject is linked to the
// chosen occurrence type. With number or year missing there is nothing to check, which is told
// apart from a process that was not found.
TEstadoProcesso ConferirProcesso(const QString &numero, const QString &ano, int idTpOcorrencia)
{
    if (numero.isEmpty() || ano.isEmpty())
        return TEstadoProcesso::SemConferencia;
    TConsulta processo(AliasPadrao);
    processo.Preparar(QStringLiteral("select c.codigo_assunto from pro_cadastro b\n"
                                     "left join pro_assuntos c on (c.codigo_assunto = b.assunto)\n"
                                     "where b.numero_processo = :processo and b.ano_processo = :ano"));
    // The number is padded with zeros to ten characters before it is compared, so "123" is looked
    // for as "0000000123". A longer number is left as it is.
    processo.Vincular(QStringLiteral("processo"), numero.rightJustified(10, u'0'));
    processo.Vincular(QStringLiteral("ano"), ano);
    processo.Executar();
    if (!processo.Proximo())
        return TEstadoProcesso::Inexistente;
    TConsulta tipo(AliasPadrao);
    tipo.Preparar(QStringLiteral("select tp.ds_tp_ocorrencia\n"
                                 "from zeq_tp_ocorrencia tp\n"
                                 "left join zeq_link_assunto l on (tp.id_tp_ocorrencia = l.ref_tp_ocorrencia)\n"
                                 "left join pro_assuntos a on (l.ref_assunto = a.codigo_assunto)\n"
                                 "where a.codigo_assunto = :assunto\n"
                                 "and   tp.id_tp_ocorrencia = :ocorrencia"));
    // The left join can give a null subject for a process that exists. Null equals nothing in SQL,
    // so the second query then finds no row and the answer is Invalido, not Inexistente.
    tipo.Vincular(QStringLiteral("assunto"), processo.Valor(0));
    tipo.Vincular(QStringLiteral("ocorrencia"), idTpOcorrencia);
    tipo.Executar();
    return tipo.Proximo() ? TEstadoProcesso::Valido : TEstadoProcesso::Invalido;
}

TListaOcorrencias::TListaOcorrencias()
    : FOcorrencias(QStringLiteral("TB_Ocorrencia"))
{
    // Gives the dataset its columns before any origin is bound.
    DefinirCampos();
}

// Rebuilds the columns from nothing, so it can run at each bind. Which columns are visible depends
// on Especie and DividasExec, so both must be set before the call. Rows held so far are lost, and
// Preencher has to follow to fill the list again.
void TListaOcorrencias::DefinirCampos()
{
    const bool parcela = Especie == TEspecieOrigem::Parcela;
    FOcorrencias.Fechar();
    FOcorrencias.RemoverCampos();
    // The grid's columns, left to right.
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("ID_DIVIDA"), QMetaType::Int,
                                          QStringLiteral("Ref. Dívida"), DividasExec));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("IDA"), QMetaType::QString,
                                          QStringLiteral("Inscrição"), DividasExec, 25));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("REF_CARNE"), QMetaType::Int,
                                          QStringLiteral("Carnê"), AgrupadaPorCarne()));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::QString,
                                          QStringLiteral("Parcela"), parcela, 5));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString,
                                          QStringLiteral("Usuário"), true, 40));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::QString,
                                          QStringLiteral("Tipo"), false, 4));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString,
                                          QStringLiteral("Processo"), true, 25));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("DATA"), QMetaType::QDate,
                                          QStringLiteral("Data"), true));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("OCORRENCIA"), QMetaType::QString,
                                          QStringLiteral("Ocorrência"), true, 40));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("HISTORICO"), QMetaType::QString,
                                          QStringLiteral("Histórico"), true));
    TCampo ativo = NovoCampo(QStringLiteral("ATIVO"), QMetaType::Int, QStringLiteral("Ativo"), true);
    // A null shows as blank, not as "Não". Any value other than 0 shows "Sim".
    ativo.TextoExibicao = [](const QVariant &valor) {
        if (valor.isNull())
            return QString();
        return valor.toInt() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    FOcorrencias.AdicionarCampo(ativo);
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("QTDEANEXO"), QMetaType::Int,
                                          QStringLiteral("Qtde. Anexo"), true));
    // Kept for the actions, never shown.
    for (const char *nome : {"REFERENCIAL", "REF_ORIGEM", "REF_USUARIO", "ID_TP_OCORRENCIA", "ID_OCORRENCIA", "REF",
                             "MOTIVO", "EDITAVEL", "ID_PRINCIPAL"})
        FOcorrencias.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), QMetaType::Int, QString(), false));
    FOcorrencias.AdicionarCampo(NovoCampo(QStringLiteral("ULT_ALTERACAO"), QMetaType::QDateTime, QString(), false));
    // The key and CriarDados come last, when all the fields they rely on have been added.
    FOcorrencias.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    FOcorrencias.CriarDados();
}

bool TListaOcorrencias::AgrupadaPorCarne() const
{
    return Especie == TEspecieOrigem::Parcela || Especie == TEspecieOrigem::Carne;
}

// The order of the steps matters. Tipo and FReferencial feed LerBarraSuperior, which finds the
// execution id that Preencher needs for the debts of an execution. DividasExec and Especie decide
// the columns in DefinirCampos, the filter in LerTipos and the query in Preencher. Filling the
// list therefore comes last.
void TListaOcorrencias::Vincular(const QString &ATipo, int Referencial, bool AManutenir, const QString &janelaDona,
                                 const QString &tituloJanela)
{
    const int referencia = Referencial == 0 ? listaoco_SemOrigem : Referencial;
    // The count of attachments reads uve_doc_digit_origem without testing for it, so the table
    // must exist before the first occurrence query runs.
    GarantirPivotDocumentos();
    // Upper case makes the later exact comparisons with "KOPR" and "KOCD" work, and is also the
    // form in which :tipo is sent to the database.
    Tipo = ATipo.toUpper();
    BarraVisivel = janelaDona == JanelaCadastroDivida() || janelaDona == JanelaProcessosExecucao();
    FReferencial = referencia;
    LerBarraSuperior();
    // One window can hold both uses: kind KOCD lists the occurrences of a single debt, except in
    // the executions window, where it lists those of every debt in the same execution.
    DividasExec = Tipo == QStringLiteral("KOCD") && janelaDona == JanelaProcessosExecucao();
    AuditoriaForm = QStringLiteral("Formulário: ") + tituloJanela + QStringLiteral(" || ");
    ConferirProcessos = ConferenciaProcessoLigada();
    Inclusao = Acessos().Conferir(Modulo() + QStringLiteral("_GERE_INOCO"));
    Alteracao = Acessos().Conferir(Modulo() + QStringLiteral("_GERE_ALOCO"));
    Manutenir = AManutenir;
    Especie = EspecieDaOrigem(Tipo);
    DefinirCampos();
    LerTipos();
    Ref = referencia;
    Preencher();
}

void TListaOcorrencias::Recarregar()
{
    Preencher();
}

// Reads the first column of the first row, with 0 standing for both no row and a null. The query
// has to contain the parameter :referencial.
int TListaOcorrencias::LerInteiro(const QString &sql, int referencial) const
{
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    c.Vincular(QStringLiteral("referencial"), referencial);
    c.Executar();
    return c.Proximo() ? InteiroOuZero(c.Valor(0)) : 0;
}

// Finds the pair of debt and execution from whichever of the two was bound, so both ids are at
// hand for the bar.
void TListaOcorrencias::LerBarraSuperior()
{
    if (Tipo == QStringLiteral("KOPR")) {
        Escolha = TEscolhaBarra::Execucao;
        vID_Execucao = FReferencial;
        // An execution may cover several debts. Ordered by d000, the first row is the debt with
        // the lowest reference, and 0 comes back when there is none.
        vD000 = LerInteiro(QStringLiteral("select d000 as campo from kolt_ldivida\n"
                                          "where id_execucao = :referencial order by d000 $$rows(1)$$"),
                           FReferencial);
    } else if (Tipo == QStringLiteral("KOCD")) {
        Escolha = TEscolhaBarra::Divida;
        vD000 = FReferencial;
        vID_Execucao = LerInteiro(QStringLiteral("select id_execucao as campo from kolt_ldivida\n"
                                                 "where d000 = :referencial"),
                                  FReferencial);
    } else {
        // The two ids keep the values of an earlier bind here, so Escolha is what tells whether
        // they apply.
        Escolha = TEscolhaBarra::Nenhuma;
    }
}

// Loads the active occurrence types that suit the kind of origin. Each kind takes its own values
// of Assunto, and a debt takes two. For a person or any other origin no filter is added, so all
// active types are offered.
void TListaOcorrencias::LerTipos()
{
    QString sql = QStringLiteral("select a.id_tp_ocorrencia, a.ds_tp_ocorrencia, a.assunto\n"
                                 "from zeq_tp_ocorrencia a where a.st_tp_ocorrencia = 1");
    switch (Especie) {
    case TEspecieOrigem::Parcela:
        sql += QStringLiteral(" and a.Assunto = 0");
        break;
    case TEspecieOrigem::Carne:
        sql += QStringLiteral(" and a.Assunto = 1");
        break;
    case TEspecieOrigem::Divida:
        sql += QStringLiteral(" and a.Assunto in (2,4)");
        break;
    case TEspecieOrigem::Execucao:
        sql += QStringLiteral(" and a.Assunto = 3");
        break;
    case TEspecieOrigem::Pessoa:
    case TEspecieOrigem::Outra:
        break;
    }
    sql += QStringLiteral("\norder by a.ds_tp_ocorrencia");
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    c.Executar();
    // Cleared only once the query has run, so an exception from it leaves the previous types in
    // place.
    FTipos.clear();
    while (c.Proximo())
        FTipos.append({c.Valor(0).toInt(), c.Valor(1).toString().trimmed().left(40), InteiroOuZero(c.Valor(2))});
}

// Reads descriptions, empties the list and fills it again, ending on the first row. The row the
// clerk was on is not kept, so a caller that wants to stay there has to find it again.
void TListaOcorrencias::Preencher()
{
    // The descriptions are read once into a map, which saves a query for each row. Status is not
    // filtered, so a row whose description has since been made inactive still shows its text.
    FDescricoesOcorrencia.clear();
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select id_ocorrencia, ds_ocorrencia from zeq_ocorrencia"));
        c.Executar();
        while (c.Proximo())
            FDescricoesOcorrencia.insert(c.Valor(0).toInt(), c.Valor(1).toString().trimmed());
    }
    // The guard lives until the method ends, so it covers the emptying, the refill and the move to
    // the first row.
    TControlesDesabilitados parado(FOcorrencias);
    FOcorrencias.Esvaziar();
    if (Especie != TEspecieOrigem::Parcela) {
        // For the debts of an execution the parameter :referencial is compared with id_execucao,
        // so the execution id goes in where otherwise the bound origin does. The two zeros are not
        // used, since these kinds have no instalment.
        CopiarLinhas(DividasExec ? listaoco_SqlDividasExecucao : listaoco_SqlOrigem,
                     DividasExec ? vID_Execucao : Ref, 0, 0);
    } else {
        TConsulta parcelas(AliasPadrao);
        parcelas.Preparar(listaoco_SqlParcela + (TodasParcelas ? listaoco_SqlTodasParcelas : QString())
                          + QStringLiteral("order by a.referencial_carne, a.parcela"));
        parcelas.Vincular(QStringLiteral("ref_parcela"), Ref);
        parcelas.Executar();
        // Runs the occurrence query once for each instalment, so dates descend within an
        // instalment and not over the whole list. The arguments follow another order than the
        // columns: column 1 is the instalment's key, column 2 its number and column 0 its carnê.
        while (parcelas.Proximo())
            CopiarLinhas(listaoco_SqlOrigem, parcelas.Valor(1).toInt(), parcelas.Valor(2).toInt(),
                         parcelas.Valor(0).toInt());
    }
    FOcorrencias.Primeiro();
}

// Appends the rows of one query to the list and does not empty it, because Preencher may call it
// many times for one refill. The values of parcela and refCarne are used only when the kind is an
// instalment.
void TListaOcorrencias::CopiarLinhas(const QString &sql, int referencial, int parcela, int refCarne)
{
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    c.Vincular(QStringLiteral("tipo"), Tipo);
    c.Vincular(QStringLiteral("referencial"), referencial);
    // The name :modulo stands twice in the count of attachments and is bound once by name.
    c.Vincular(QStringLiteral("modulo"), Modulo());
    c.Executar();
    const bool especieParcela = Especie == TEspecieOrigem::Parcela;
    while (c.Proximo()) {
        // Only active rows, or with "Exibir Inativos" inactive ones too;
        // superseded versions (2) never show.
        const QVariant ativo = c.Valor(QStringLiteral("ativo"));
        // The test for null drops the debts without occurrences that the left join returns. An
        // inactive row (0) passes only with RecInativo, while 1 passes in both modes.
        if (ativo.isNull() || !(ativo.toInt() == 1 || (RecInativo && ativo.toInt() == 0)))
            continue;
        FOcorrencias.Adicionar();
        const auto copiar = [&](const char *campo) {
            FOcorrencias.DefinirValor(QString::fromLatin1(campo), c.Valor(QString::fromLatin1(campo)));
        };
        // The names are the same in query and list, so every query given to this method must
        // return all of these columns. That is why listaoco_SqlOrigem supplies id_divida and ida
        // as typed nulls.
        for (const char *campo : {"REFERENCIAL", "TIPO", "REF_ORIGEM", "PROCESSO", "REF_USUARIO", "ULT_ALTERACAO",
                                  "USUARIO", "ID_TP_OCORRENCIA", "ID_OCORRENCIA", "MOTIVO", "ATIVO", "EDITAVEL",
                                  "ID_PRINCIPAL", "QTDEANEXO", "ID_DIVIDA", "IDA"})
            copiar(campo);
        // The DATA field holds a date only, so the time of day is dropped here. Detalhe reads the
        // stored row when the full value is needed.
        FOcorrencias.DefinirValor(QStringLiteral("DATA"), c.Valor(QStringLiteral("DATA")).toDate());
        FOcorrencias.DefinirValor(QStringLiteral("HISTORICO"), TextoDoCampo(c.Valor(QStringLiteral("HISTORICO"))));
        // REF holds the bound origin and is the same in every row, whereas REF_ORIGEM is the row's
        // own. They differ when all instalments of a carnê, or all debts of an execution, are
        // listed together.
        FOcorrencias.DefinirValor(QStringLiteral("REF"), Ref);
        FOcorrencias.DefinirValor(QStringLiteral("PARCELA"), especieParcela ? TextoParcela(parcela)
                                                                            : QStringLiteral("Única"));
        // For an instalment the carnê comes from the outer query in Preencher. For the kind carnê
        // the origin of the occurrence is the carnê itself, so REF_ORIGEM serves.
        FOcorrencias.DefinirValor(QStringLiteral("REF_CARNE"),
                                  especieParcela ? QVariant(refCarne) : c.Valor(QStringLiteral("REF_ORIGEM")));
        const int idOcorrencia = InteiroOuZero(c.Valor(QStringLiteral("ID_OCORRENCIA")));
        // An id of 0 or null means that no occurrence was chosen and leaves the text empty. An id
        // missing from the map gives an empty text as well.
        FOcorrencias.DefinirValor(QStringLiteral("OCORRENCIA"),
                                  idOcorrencia > 0 ? FDescricoesOcorrencia.value(idOcorrencia) : QString());
        FOcorrencias.Gravar();
    }
}

// Reads the current occurrence again from the database instead of using the grid's copy, which
// lacks the time of the date. Without a current row the default value is returned, so Existe must
// be checked before the other members are used.
TDetalheOcorrencia TListaOcorrencias::Detalhe() const
{
    TDetalheOcorrencia detalhe;
    if (Vazia() || FOcorrencias.Linha() < 0)
        return detalhe;
    TOcorrencia ocorrencia;
    ocorrencia.Pesquisar(FOcorrencias.Valor(QStringLiteral("REFERENCIAL")).toInt());
    const TPartesProcesso processo = SepararProcesso(ocorrencia.Processo);
    detalhe.Existe = true;
    detalhe.Numero = processo.Numero;
    detalhe.Ano = processo.Ano;
    detalhe.Data = ocorrencia.Data;
    detalhe.Historico = ocorrencia.Historico;
    detalhe.IdTpOcorrencia = ocorrencia.IdTpOcorrencia;
    detalhe.IdOcorrencia = ocorrencia.IdOcorrencia;
    return detalhe;
}

TEstadoProcesso TListaOcorrencias::EstadoProcesso() const
{
    // With checking switched off, nothing is queried. On an empty list Detalhe gives an empty
    // number, which ConferirProcesso also answers with SemConferencia.
    if (!ConferirProcessos)
        return TEstadoProcesso::SemConferencia;
    const TDetalheOcorrencia detalhe = Detalhe();
    return ConferirProcesso(detalhe.Numero, detalhe.Ano, detalhe.IdTpOcorrencia);
}

bool TListaOcorrencias::AtualAtiva() const
{
    return !Vazia() && InteiroOuZero(FOcorrencias.Valor(QStringLiteral("ATIVO"))) != 0;
}

QList<QPair<int, QString>> TListaOcorrencias::OcorrenciasDoTipo(int idTpOcorrencia)
{
    TConsulta c(AliasPadrao);
    // Only active descriptions are offered for a new choice, unlike the map in Preencher, which
    // keeps inactive ones to label rows already stored.
    c.Preparar(QStringLiteral("select a.id_ocorrencia, a.ds_ocorrencia from zeq_ocorrencia a\n"
                              "where a.st_ocorrencia = 1 \n"
                              "and     a.id_tp_ocorrencia = :tp_ocorrencia \n"
                              "order by  a.ds_ocorrencia"));
    c.Vincular(QStringLiteral("tp_ocorrencia"), idTpOcorrencia);
    c.Executar();
    QList<QPair<int, QString>> ocorrencias;
    while (c.Proximo())
        ocorrencias.append({c.Valor(0).toInt(), c.Valor(1).toString().trimmed()});
    return ocorrencias;
}

QString TListaOcorrencias::RecusaNovo() const
{
    if (!Inclusao)
        return QStringLiteral("Usuário não Possui Acesso ao cadastro de Ocorrências.");
    return QString();
}

QString TListaOcorrencias::RecusaEdicao() const
{
    // The empty list is tested first because the later tests read the current row.
    if (Vazia())
        return QStringLiteral("Não há Ocorrência à ser Alterada.");
    if (!Alteracao)
        return QStringLiteral("Usuário não Possui Acesso à alterar Ocorrências.");
    if (InteiroOuZero(FOcorrencias.Valor(QStringLiteral("ATIVO"))) == 0)
        return QStringLiteral("Ocorrência não pode ser editada por estar com situação Inativo.");
    // Only the author edits, and only a manual occurrence; the same words
    // for either refusal.
    if (InteiroOuZero(FOcorrencias.Valor(QStringLiteral("REF_USUARIO"))) != Info.Codigo_Usuario
        || InteiroOuZero(FOcorrencias.Valor(QStringLiteral("MOTIVO"))) != 0)
        return QStringLiteral("Não é permitido alterar ocorrência automática gerada pelo sistema.");
    return QString();
}

// Asked for both directions, since the same action makes a row inactive or active again. That is
// why, unlike RecusaEdicao, it does not test ATIVO.
QString TListaOcorrencias::RecusaInativacao() const
{
    if (Vazia())
        return QStringLiteral("Não há ocorrência selecionada para inativar ou ativar.");
    if (!Alteracao)
        return QStringLiteral("Usuário não possui acesso à inativar/ativar ocorrências.");
    // Only the author is compared: an automatic occurrence written under the
    // clerk's own code may be inactivated.
    if (InteiroOuZero(FOcorrencias.Valor(QStringLiteral("REF_USUARIO"))) != Info.Codigo_Usuario)
        return QStringLiteral("Não é permitido inativar/ativar ocorrência automática gerada pelo sistema.");
    return QString();
}

QString TListaOcorrencias::RecusaAnexos() const
{
    return Vazia() ? QStringLiteral("É preciso criar uma ocorrência antes.") : QString();
}

QString TListaOcorrencias::RecusaImpressao() const
{
    return Vazia() ? QStringLiteral("Não há Ocorrência à ser Impressa.") : QString();
}

QString TListaOcorrencias::PerguntaInativacao() const
{
    // The prefix "in" turns "ativar" into "inativar" when the current row is active, so the
    // question always names the opposite of the present state.
    return QStringLiteral("Deseja realmente ") + (AtualAtiva() ? QStringLiteral("in") : QString())
           + QStringLiteral("ativar a ocorrência selecionada?");
}

// Switches the current row between active and inactive: 1 becomes 0, and anything else becomes 1.
// It makes no check itself, so RecusaInativacao has to be asked first, which also ensures that
// there is a current row. Key, state and process are read before the list is refilled.
void TListaOcorrencias::InativarAtual()
{
    const int referencial = FOcorrencias.Valor(QStringLiteral("REFERENCIAL")).toInt();
    const bool ativa = InteiroOuZero(FOcorrencias.Valor(QStringLiteral("ATIVO"))) == 1;
    const TPartesProcesso processo = SepararProcesso(FOcorrencias.Valor(QStringLiteral("PROCESSO")).toString());
    {
        // The block ends the transaction before the list is read again.
        TTransacao transacao(AliasPadrao);
        TOcorrencia ocorrencia;
        ocorrencia.Inativar(referencial, ativa ? 0 : 1, true);
        TAuditoria auditor;
        // The word is joined from two parts: "Ina" or "A" followed by "tivou" gives "Inativou" or
        // "Ativou".
        auditor.Auditar(AuditoriaForm + (ativa ? QStringLiteral("Ina") : QStringLiteral("A"))
                        + QStringLiteral("tivou a Ocorrência de Processo ") + processo.Numero + QStringLiteral("/")
                        + processo.Ano + QStringLiteral(" ") + PalavrasOrigemFrame(Especie)
                        + QStringLiteral(" | referencial ") + QString::number(referencial));
        transacao.Confirmar();
    }
    // After the refill the first row is current, and a row just made inactive is no longer listed
    // unless RecInativo is set.
    Recarregar();
}

// Gathers what the documents panel needs to open on the current occurrence: table, record id, the
// two rights and the text for its audit lines. It reads the current row, so RecusaAnexos should
// have been asked before.
TVinculoAnexos TListaOcorrencias::VinculoAnexos() const
{
    TVinculoAnexos vinculo;
    vinculo.Tabela = QStringLiteral("UVE_OCORRENCIAS");
    // Built from the principal id and the key, the same two columns the attachment count uses, so
    // that a corrected occurrence opens the documents it shares with the one it replaced.
    vinculo.IdRegistro = PrincipalOcorrencia(InteiroOuZero(FOcorrencias.Valor(QStringLiteral("ID_PRINCIPAL"))),
                                             FOcorrencias.Valor(QStringLiteral("REFERENCIAL")).toInt());
    vinculo.Gerencia = Acessos().Conferir(Modulo() + QStringLiteral("_GERE_DOCOC;UVE_USERS_SUPER"));
    vinculo.Pesquisa = Acessos().Conferir(Modulo() + QStringLiteral("_PESQ_DOCOC;UVE_USERS_SUPER"));
    const TPartesProcesso processo = SepararProcesso(FOcorrencias.Valor(QStringLiteral("PROCESSO")).toString());
    // A row with process "12/2024" gives "Processo 12/2024". The slash is put back even when the
    // stored text had none.
    vinculo.Auditar = QStringLiteral("Processo ") + processo.Numero + QStringLiteral("/") + processo.Ano;
    return vinculo;
}
