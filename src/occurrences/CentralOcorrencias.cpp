/*
 * Lists the occurrences recorded on a taxpayer's records, one tab and sub-tab at a time. Tipo
 * turns the pair of tabs into a four-letter type; SQLOrigem turns that type into a select of the
 * records concerned, as ID and DESCRICAO; SQLOcorrencias wraps the select and joins the
 * occurrences to it. Carregar runs the chain for a type and opens the data set, whose columns come
 * from DefinirCampos. The select pieces depend on shared table aliases (A, C, P, D) and on the
 * parameters ID_ORIGEM, INSCRICAO and TIPO, which Carregar binds.
 */
#include "CentralOcorrencias.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Info.h"

namespace {

// The longest inscription the statements compare: Firebird refuses a bound
// text longer than the cast that carries it.
constexpr int centr_TamanhoInscricao = 250;

// A number of a record as text inside a description; empty when null.
QString centr_Numero(const QString &coluna)
{
    // The coalesce comes last because one null operand makes a whole SQL concatenation null: 12
    // gives '12', while a null gives '' and the rest of the description survives.
    return QStringLiteral("coalesce(trim(cast(%1 as varchar(20))), '')").arg(coluna);
}

// "Carnê Aviso [12] - Competência [2020]" of the carnê C of an origin module.
QString centr_TextoCarne()
{
    // The text refers to alias C, so it fits only in a select that names the carnês table C. A
    // COMPETENCIA of '202005' shows as [2020].
    return QStringLiteral("'Carnê Aviso [' || %1 || '] - Competência [' || "
                          "coalesce(substring(C.COMPETENCIA from 1 for 4), '') || ']'")
        .arg(centr_Numero(QStringLiteral("C.AVISO")));
}

// "Parcela 3 do carnê de Aviso [12] - Competência [2020]" of the instalment
// P of the carnê C.
QString centr_TextoParcela()
{
    // Needs both aliases, P for the instalments and C for their carnês.
    return QStringLiteral("'Parcela ' || %1 || ' do carnê de Aviso [' || %2 || '] - Competência [' || "
                          "coalesce(substring(C.COMPETENCIA from 1 for 4), '') || ']'")
        .arg(centr_Numero(QStringLiteral("P.PARCELA")), centr_Numero(QStringLiteral("C.AVISO")));
}

// The selects below take the inscription as its bound placeholder, in the
// cast the server needs (TDialeto::TextoVinculado).

// The register entries of the inscription (property or business).
QString centr_SQLCadastro(const QString &tabela, const QString &campoInscricao, const QString &descricao,
                          const QString &inscricao)
{
    // The description is pasted between quotes as a literal, so it must be fixed text without an
    // apostrophe. The inscription arrives as a placeholder expression, not as a value.
    return QStringLiteral("select R.REFERENCIAL as ID, cast('%3' as varchar(40)) as DESCRICAO\n"
                          "from %1 R\n"
                          "where R.%2 = %4")
        .arg(tabela, campoInscricao, descricao, inscricao);
}

// The carnês of the inscription's yearly rows.
QString centr_SQLCarnesAnuais(const QString &dados, const QString &campoInscricao, const QString &carnes,
                              const QString &inscricao)
{
    // One yearly row may have several carnês, and each comes out as its own origin.
    return QStringLiteral("select C.REFERENCIAL as ID, %5 as DESCRICAO\n"
                          "from %1 A\n"
                          "join %3 C on (C.REFERENCIAL_DADOS = A.REFERENCIAL)\n"
                          "where A.%2 = %4")
        .arg(dados, campoInscricao, carnes, inscricao, centr_TextoCarne());
}

// The instalments of those carnês.
QString centr_SQLParcelasAnuais(const QString &dados, const QString &campoInscricao, const QString &carnes,
                                const QString &parcelas, const QString &inscricao)
{
    // The path is yearly row, carnê, instalment; the carnê stays in the joins because the
    // description quotes its AVISO and COMPETENCIA.
    return QStringLiteral("select P.REFERENCIAL as ID, %6 as DESCRICAO\n"
                          "from %1 A\n"
                          "join %3 C on (C.REFERENCIAL_DADOS = A.REFERENCIAL)\n"
                          "join %4 P on (P.REFERENCIAL_CARNE = C.REFERENCIAL)\n"
                          "where A.%2 = %5")
        .arg(dados, campoInscricao, carnes, parcelas, inscricao, centr_TextoParcela());
}

// The public-prices instalments that are origin instalments of the debt,
// with their carnês: the guide's records are found from the debt.
QString centr_SQLGuia(const QString &id, const QString &descricao)
{
    // A debt can have many instalments of one carnê. With three instalments of carnê 7 the joins
    // give ID 7 three times, and without the distinct each occurrence of that carnê would be
    // listed three times.
    return QStringLiteral("select distinct %1 as ID, %2 as DESCRICAO\n"
                          "from KOLT_DETALHE DT\n"
                          "join ZOC_PARCELAS P on (P.REFERENCIAL = DT.REF_PARCELA)\n"
                          "join ZOC_CARNES C on (C.REFERENCIAL = P.REFERENCIAL_CARNE)\n"
                          "where DT.REF_LDIVIDA = :ID_ORIGEM")
        .arg(id, descricao);
}

// The debts whose agreements a tab lists: the debt itself, or every debt of
// its execution process (none when it has no process).
QString centr_DividaPropria()
{
    // A condition, not a full select: it expects the debts table under alias D, as
    // centr_AcordosDasDividas names it.
    return QStringLiteral("D.D000 = :ID_ORIGEM");
}
QString centr_DividasDaExecucao()
{
    // The inner debt has its own alias, D0, so that the outer D is free to range over the other
    // debts of the process. A null process compares as unknown and matches no row, not even the
    // debt itself.
    return QStringLiteral("D.ID_EXECUCAO = (select D0.ID_EXECUCAO from KOLT_LDIVIDA D0 where D0.D000 = :ID_ORIGEM)");
}

// The agreement carnês C of the debts D: the current one (D012 above 0) and
// those the agreement history keeps of cancelled agreements.
QString centr_AcordosDasDividas()
{
    // The piece ends in a line break so that callers can append a further join or the where
    // directly.
    return QStringLiteral("from KOLT_LDIVIDA D\n"
                          "join KOLT_CARNES C on ((D.D012 > 0 and C.REFERENCIAL = D.D012)\n"
                          "  or C.REFERENCIAL in (select H.REF_ACORDO from KOLT_ACORDOS_HISTORICO H\n"
                          "                        where H.REF_DIVIDA = D.D000))\n");
}

// One text for the debt's current agreement, another for the cancelled
// ones of its history. Each is cast to a varying text: Firebird pads the
// shorter literal of a CASE to the length of the longer.
QString centr_AtivoOuCancelado(const QString &ativo, const QString &cancelado)
{
    // A debt whose D012 is null has no current agreement; the comparison is then unknown and falls
    // to the else, the cancelled text.
    return QStringLiteral("case when C.REFERENCIAL = D.D012 then cast('%1' as varchar(40)) "
                          "else cast('%2' as varchar(40)) end")
        .arg(ativo, cancelado);
}

QString centr_SQLAcordos(const QString &dividas)
{
    // Debts of one process may share an agreement, so equal rows are merged. The opening bracket
    // belongs to the case texts and the closing one is added here: AVISO 12 gives "Acordo Ativo
    // Aviso [12]" or "Acordo Cancelado Aviso [12]".
    return QStringLiteral("select distinct C.REFERENCIAL as ID,\n"
                          "  %1 || %2 || ']' as DESCRICAO\n")
               .arg(centr_AtivoOuCancelado(QStringLiteral("Acordo Ativo Aviso ["),
                                           QStringLiteral("Acordo Cancelado Aviso [")),
                    centr_Numero(QStringLiteral("C.AVISO")))
           + centr_AcordosDasDividas() + QStringLiteral("where ") + dividas;
}

QString centr_SQLParcelasAcordos(const QString &dividas)
{
    // The instalments join has to stand between the shared from part and the where. For instalment
    // 3 of AVISO 12 the text is "Parcela 3 do acordo Ativo de Aviso [12]".
    return QStringLiteral("select distinct P.REFERENCIAL as ID,\n"
                          "  'Parcela ' || %1 || ' do acordo ' || %2 || ' de Aviso [' || %3 || ']' as DESCRICAO\n")
               .arg(centr_Numero(QStringLiteral("P.PARCELA")),
                    centr_AtivoOuCancelado(QStringLiteral("Ativo"), QStringLiteral("Cancelado")),
                    centr_Numero(QStringLiteral("C.AVISO")))
           + centr_AcordosDasDividas() + QStringLiteral("join KOLT_PARCELAS P on (P.REFERENCIAL_CARNE = C.REFERENCIAL)\n")
           + QStringLiteral("where ") + dividas;
}

QString centr_SQLDivida()
{
    // The debt is its own origin here: the select adds the description to an id that is already
    // known, and returns no row when the debt does not exist.
    return QStringLiteral("select D.D000 as ID,\n"
                          "  'Dívida Ativa Referencial [' || %1 || '] - Ano Cobrança [' || "
                          "coalesce(trim(D.D004), '') || ']' as DESCRICAO\n"
                          "from KOLT_LDIVIDA D\n"
                          "where D.D000 = :ID_ORIGEM")
        .arg(centr_Numero(QStringLiteral("D.D000")));
}

QString centr_SQLExecucao()
{
    // The inner join leaves the tab empty for a debt without an execution process. Number 55 of
    // 2019 shows as "Processo de Execução [55/2019]".
    return QStringLiteral("select distinct E.ID_EXECUCAO as ID,\n"
                          "  'Processo de Execução [' || coalesce(trim(E.PR_EXECUCAO), '') || '/' || %1 || ']' "
                          "as DESCRICAO\n"
                          "from KOLT_LDIVIDA D\n"
                          "join KOLT_EXECUCAO E on (E.ID_EXECUCAO = D.ID_EXECUCAO)\n"
                          "where D.D000 = :ID_ORIGEM")
        .arg(centr_Numero(QStringLiteral("E.PR_EXECUCAO_ANO")));
}

QString centr_Modulo(const QString &modulo)
{
    // Module codes are compared exactly and cut by position in this class, so stray blanks or
    // lower case must go first: " iptu " becomes "IPTU".
    return modulo.trimmed().toUpper();
}

} // namespace

TPartesProcesso PartesProcesso(const QString &processo)
{
    // The split is at the first bar: "123/2020" gives "123" and "2020", and "12/3/2020" gives "12"
    // and "3/2020". Without a bar, which includes an empty text, both parts are "-".
    const qsizetype barra = processo.indexOf(u'/');
    if (barra < 0)
        return {QStringLiteral("-"), QStringLiteral("-")};
    return {processo.left(barra).trimmed(), processo.mid(barra + 1).trimmed()};
}

QString ChavesAnexosOcorrencia(const QString &modulo)
{
    // Two keys in one text, parted by a semicolon: for "iptu" it is
    // "IPTU_PESQ_DOCOC;IPTU_GERE_DOCOC".
    const QString codigo = centr_Modulo(modulo);
    return codigo + QStringLiteral("_PESQ_DOCOC;") + codigo + QStringLiteral("_GERE_DOCOC");
}

// FPrefixoOrigem is cut from FModuloOrigem. Members are initialised in the order the class
// declares them, so FModuloOrigem has to stay declared before it.
TCentralOcorrencias::TCentralOcorrencias(int idOrigem, const QString &inscricao, const QString &moduloOrigem)
    : FIDOrigem(idOrigem),
      FInscricao(inscricao),
      FModuloOrigem(centr_Modulo(moduloOrigem)),
      FPrefixoOrigem(FModuloOrigem.left(2))
{
    // The types are the module's first two letters plus a suffix: IPTU gives IPCI, IPCA and IPPA;
    // PONF gives POCM, POCA and POPA; ZOC gives ZOCD, ZOCA and ZOPA. The register suffix differs
    // by module, while the carnê and instalment suffixes are common. Another module gets no
    // register type here.
    if (FModuloOrigem == QLatin1String("IPTU"))
        FTipoOrigem = FPrefixoOrigem + QStringLiteral("CI");
    else if (FModuloOrigem == QLatin1String("PONF"))
        FTipoOrigem = FPrefixoOrigem + QStringLiteral("CM");
    else if (FModuloOrigem == QLatin1String("ZOC"))
        FTipoOrigem = FPrefixoOrigem + QStringLiteral("CD");
    FTipoCarneOrigem = FPrefixoOrigem + QStringLiteral("CA");
    FTipoParcelaOrigem = FPrefixoOrigem + QStringLiteral("PA");
}

QString TCentralOcorrencias::Cabecalho() const
{
    // Each module calls the same FInscricao by another name; an unknown module shows it without a
    // label. The texts start with a blank.
    if (FModuloOrigem == QLatin1String("IPTU"))
        return QStringLiteral(" Inscrição Imobiliária: ") + FInscricao;
    if (FModuloOrigem == QLatin1String("PONF"))
        return QStringLiteral(" Inscrição Mobiliária: ") + FInscricao;
    if (FModuloOrigem == QLatin1String("ZOC"))
        return QStringLiteral(" Referencial da Guia: ") + FInscricao;
    return QStringLiteral(" ") + FInscricao;
}

QString TCentralOcorrencias::Tipo(TAbaCentral aba, TSubAbaCentral subAba) const
{
    // The switches have no default: a value outside the listed ones falls through to the empty
    // text at the end, which SQLOrigem and Carregar take as "nothing to list".
    switch (aba) {
    case TAbaCentral::Origem:
        switch (subAba) {
        case TSubAbaCentral::Cadastro: return FTipoOrigem;
        case TSubAbaCentral::Carnes: return FTipoCarneOrigem;
        case TSubAbaCentral::Parcelas: return FTipoParcelaOrigem;
        }
        break;
    case TAbaCentral::DividaAtiva:
        switch (subAba) {
        case TSubAbaCentral::Cadastro: return QStringLiteral("KOCD");
        case TSubAbaCentral::Carnes: return QStringLiteral("KOCA");
        case TSubAbaCentral::Parcelas: return QStringLiteral("KOPA");
        }
        break;
    case TAbaCentral::Execucao:
        switch (subAba) {
        case TSubAbaCentral::Cadastro: return QStringLiteral("KOPR");
        // EXCA and EXPA tell SQLOrigem to take the agreements of the whole process. The
        // occurrences are looked up under another type, which TipoOcorrencias works out.
        case TSubAbaCentral::Carnes: return QStringLiteral("EXCA");
        case TSubAbaCentral::Parcelas: return QStringLiteral("EXPA");
        }
        break;
    }
    return QString();
}

QString TCentralOcorrencias::TipoOcorrencias(const QString &tipo, const QString &modulo)
{
    // The first two letters are swapped for those of the given module: EXCA becomes IPCA with
    // "IPTU" and KOCA with "KOLT". Types that do not start with EX, KOPR among them, pass
    // unchanged.
    if (tipo.startsWith(QLatin1String("EX")))
        return centr_Modulo(modulo).left(2) + tipo.mid(2);
    return tipo;
}

QString TCentralOcorrencias::SQLOrigem(const QString &tipo, const TDialeto &dialeto) const
{
    if (tipo.isEmpty())
        return QString();
    // Built once for the IPTU and PONF selects; the others find their records through :ID_ORIGEM
    // and leave it unused.
    const QString inscricao = dialeto.TextoVinculado(QStringLiteral(":INSCRICAO"), centr_TamanhoInscricao);
    // The debt and execution types mean the same in every origin module, so they are settled
    // before the module is looked at.
    if (tipo == QLatin1String("KOCD"))
        return centr_SQLDivida();
    if (tipo == QLatin1String("KOPR"))
        return centr_SQLExecucao();
    if (tipo == QLatin1String("KOCA"))
        return centr_SQLAcordos(centr_DividaPropria());
    if (tipo == QLatin1String("KOPA"))
        return centr_SQLParcelasAcordos(centr_DividaPropria());
    // The same select as for KOCA, with a wider condition: the agreements of all debts in the
    // process instead of those of one debt.
    if (tipo == QLatin1String("EXCA"))
        return centr_SQLAcordos(centr_DividasDaExecucao());
    if (tipo == QLatin1String("EXPA"))
        return centr_SQLParcelasAcordos(centr_DividasDaExecucao());

    // From here on the type has to match one that the constructor made for this very module. The
    // inscription column has the same name in the register and in the yearly table, I000 here and
    // M000 for PONF.
    if (FModuloOrigem == QLatin1String("IPTU")) {
        if (tipo == FTipoOrigem)
            return centr_SQLCadastro(QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I000"),
                                     QStringLiteral("Cadastro Imobiliário"), inscricao);
        if (tipo == FTipoCarneOrigem)
            return centr_SQLCarnesAnuais(QStringLiteral("IPTU_DADOS_ANUAIS"), QStringLiteral("I000"),
                                         QStringLiteral("IPTU_CARNES"), inscricao);
        if (tipo == FTipoParcelaOrigem)
            return centr_SQLParcelasAnuais(QStringLiteral("IPTU_DADOS_ANUAIS"), QStringLiteral("I000"),
                                           QStringLiteral("IPTU_CARNES"), QStringLiteral("IPTU_PARCELAS"), inscricao);
    }
    if (FModuloOrigem == QLatin1String("PONF")) {
        if (tipo == FTipoOrigem)
            return centr_SQLCadastro(QStringLiteral("DRYX_MOBILIARIO"), QStringLiteral("M000"),
                                     QStringLiteral("Cadastro Mobiliário"), inscricao);
        if (tipo == FTipoCarneOrigem)
            return centr_SQLCarnesAnuais(QStringLiteral("PONF_DADOS_ANUAIS"), QStringLiteral("M000"),
                                         QStringLiteral("PONF_CARNES"), inscricao);
        if (tipo == FTipoParcelaOrigem)
            return centr_SQLParcelasAnuais(QStringLiteral("PONF_DADOS_ANUAIS"), QStringLiteral("M000"),
                                           QStringLiteral("PONF_CARNES"), QStringLiteral("PONF_PARCELAS"), inscricao);
    }
    // The guide does not use the inscription: its records are reached from the debt's origin
    // instalments. The three types differ in the column taken as ID, going from the register entry
    // down to the instalment.
    if (FModuloOrigem == QLatin1String("ZOC")) {
        if (tipo == FTipoOrigem)
            return centr_SQLGuia(QStringLiteral("C.REFERENCIAL_DADOS"), QStringLiteral("cast('Cadastro Guia ZOC' as varchar(40))"));
        if (tipo == FTipoCarneOrigem)
            return centr_SQLGuia(QStringLiteral("C.REFERENCIAL"), centr_TextoCarne());
        if (tipo == FTipoParcelaOrigem)
            return centr_SQLGuia(QStringLiteral("P.REFERENCIAL"), centr_TextoParcela());
    }
    return QString();
}

QString TCentralOcorrencias::SQLOcorrencias(const QString &sqlOrigem, bool comVinculos)
{
    // The documents of an occurrence belong to its principal id, which every
    // version of a corrected occurrence shares.
    const QString principal = QStringLiteral("coalesce(nullif(O.ID_PRINCIPAL, 0), O.REFERENCIAL)");
    // An ID_PRINCIPAL of 40 counts the documents of 40; with 0 or null the occurrence is its own
    // principal and REFERENCIAL is used. The statement is kept as a text because a second count
    // may be added to it.
    QString anexos = QStringLiteral("(select count(*) from UVE_DOCUMENTO_DIGITALIZADO DD\n"
                                    "    where DD.ID_REG_TABELA = %1 and upper(DD.TABELA) = 'UVE_OCORRENCIAS')")
                         .arg(principal);
    // The linked documents are a second scalar count added to the first. It names
    // UVE_DOC_DIGIT_ORIGEM, and a statement that names a missing table fails as a whole, so the
    // caller has to know that the table exists.
    if (comVinculos)
        anexos += QStringLiteral("\n  + (select count(*) from UVE_DOC_DIGIT_ORIGEM DDO\n"
                                 "    join UVE_DOCUMENTO_DIGITALIZADO DV on (DV.ID_DOCUMENTO = DDO.ID_DOCUMENTO)\n"
                                 "    where DDO.ID_ORIGEM = %1 and upper(DV.TABELA) = 'UVE_OCORRENCIAS')")
                      .arg(principal);
    // The inner join drops origins without occurrences; the left joins keep an occurrence whose
    // user or kind is not found. The O_ names are the field names used in DefinirCampos and must
    // change together with them. The newest date comes first, and on equal dates the higher
    // REFERENCIAL. Both texts go in with a single arg call, which does not search the inserted SQL
    // for further place markers.
    return QStringLiteral("select O.REFERENCIAL as O_REFERENCIAL, O.TIPO as O_TIPO, ORI.ID as O_ID_ORIGEM,\n"
                          "  ORI.DESCRICAO as O_DS_ORIGEM, O.DATA as O_DT_OCORRENCIA, O.PROCESSO as O_PROCESSO,\n"
                          "  O.HISTORICO as O_HISTORICO, O.ULT_ALTERACAO as O_DT_ULT_ALTERACAO,\n"
                          "  O.EDITAVEL as O_EDITAVEL, O.MOTIVO as O_MOTIVO, O.ATIVO as O_ATIVO,\n"
                          "  O.ID_PRINCIPAL as O_ID_PRINCIPAL, O.REF_USUARIO as O_ID_USUARIO,\n"
                          "  O.ID_TP_OCORRENCIA as O_ID_TP_OCORRENCIA, O.ID_OCORRENCIA as O_ID_OCORRENCIA,\n"
                          "  coalesce(trim(U.NOME_COMPLETO), '') as O_DS_USUARIO,\n"
                          "  TP.DS_TP_OCORRENCIA as O_DS_TP_OCORRENCIA, OC.DS_OCORRENCIA as O_DS_OCORRENCIA,\n"
                          "  %2 as O_QT_ANEXO\n"
                          "from (\n%1\n) ORI\n"
                          "join UVE_OCORRENCIAS O on (O.REF_ORIGEM = ORI.ID and O.TIPO = :TIPO)\n"
                          "left join UVE_USUARIOS U on (U.CODIGO_USUARIO = O.REF_USUARIO)\n"
                          "left join ZEQ_TP_OCORRENCIA TP on (TP.ID_TP_OCORRENCIA = O.ID_TP_OCORRENCIA)\n"
                          "left join ZEQ_OCORRENCIA OC on (OC.ID_OCORRENCIA = O.ID_OCORRENCIA)\n"
                          "order by O.DATA desc, O.REFERENCIAL desc")
        .arg(sqlOrigem, anexos);
}

void TCentralOcorrencias::DefinirCampos(TConjuntoDados &dados)
{
    // Starts from no fields, so a repeated call does not add them twice.
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_DS_USUARIO"), QMetaType::QString, QStringLiteral("Usuário")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_DS_ORIGEM"), QMetaType::QString, QStringLiteral("Origem")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_PROCESSO"), QMetaType::QString, QStringLiteral("Processo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_DT_OCORRENCIA"), QMetaType::QDateTime, QStringLiteral("Data")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_DS_OCORRENCIA"), QMetaType::QString, QStringLiteral("Ocorrência")));
    TCampo historico = NovoCampo(QStringLiteral("O_HISTORICO"), QMetaType::QString, QStringLiteral("Histórico"));
    // One line in the grid; the detail panel shows it whole.
    historico.TextoExibicao = [](const QVariant &valor) {
        // Line breaks and runs of blanks become single blanks: "a", two line breaks and "b" show
        // as "a b". The stored value keeps its breaks.
        return valor.toString().simplified();
    };
    dados.AdicionarCampo(historico);
    TCampo ativo = NovoCampo(QStringLiteral("O_ATIVO"), QMetaType::Int, QStringLiteral("Ativo"));
    ativo.TextoExibicao = [](const QVariant &valor) {
        // Only 1 shows as "Sim"; a null converts to 0 and shows as "Não".
        return valor.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
    };
    dados.AdicionarCampo(ativo);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_QT_ANEXO"), QMetaType::Int, QStringLiteral("Qt. Anexos")));

    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("O_DS_TP_OCORRENCIA"), QMetaType::QString, QStringLiteral("Tipo de Ocorrência")));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("O_DT_ULT_ALTERACAO"), QMetaType::QDateTime, QStringLiteral("Última Alteração")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_ID_PRINCIPAL"), QMetaType::Int, QStringLiteral("ID Principal")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_ID_USUARIO"), QMetaType::Int, QStringLiteral("ID Usuário")));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("O_ID_TP_OCORRENCIA"), QMetaType::Int, QStringLiteral("ID Tipo Ocorrência")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_ID_OCORRENCIA"), QMetaType::Int, QStringLiteral("ID Ocorrência")));

    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_TIPO"), QMetaType::QString, QStringLiteral("Tipo"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_ID_ORIGEM"), QMetaType::Int, QStringLiteral("ID Origem"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_EDITAVEL"), QMetaType::Int, QStringLiteral("Editável"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("O_MOTIVO"), QMetaType::Int, QStringLiteral("Motivo"), false));
}

void TCentralOcorrencias::Carregar(TConjuntoDados &dados, const QString &tipo) const
{
    // Closed before anything else, so that the rows of the former tab are gone when the statement
    // and its parameters are replaced.
    dados.Fechar();
    const QString origem = SQLOrigem(tipo, TDialeto::DaConexao(AliasPadrao));
    // A type without a select ends here, before any statement or parameter is set.
    if (origem.isEmpty()) {
        dados.CriarDados();
        return;
    }
    // Before the links table is first made no document is linked.
    const bool comVinculos = ExisteTabela(AliasPadrao, QStringLiteral("UVE_DOC_DIGIT_ORIGEM"));
    dados.DefinirSQL(SQLOcorrencias(origem, comVinculos));
    // The origin select was built from the untranslated type, while the occurrences are matched on
    // the translated one. Translating earlier would turn EXCA into an ordinary type and lose the
    // debts of the process.
    dados.DefinirParametro(QStringLiteral("TIPO"), TipoOcorrencias(tipo, Info.Modulo));
    // Both keys are set whatever the select: the IPTU and PONF selects name :INSCRICAO, the debt,
    // execution and ZOC ones :ID_ORIGEM.
    dados.DefinirParametro(QStringLiteral("ID_ORIGEM"), FIDOrigem);
    // The inscription columns hold 20 characters: a longer text finds
    // nothing, and cut to the width of its cast it still finds nothing
    // where Firebird would refuse it whole.
    dados.DefinirParametro(QStringLiteral("INSCRICAO"), FInscricao.left(centr_TamanhoInscricao));
    // Comes last, once the statement and its parameters are in place.
    dados.Abrir();
}
