/*
 * Keeps a natural person's detail row in step with the person row: loads it, validates it, and
 * saves or deletes both as one unit of work. The constructor decides in FEdicao between updating
 * and inserting the detail row, and the check of the stored row and the memory follow the same
 * flag. Loading fills each field together with its old twin. The save writes the detail row before
 * the person row, which carries its id, and setMemoria then compares the two sets of fields.
 */
#include "RojPessoaFisica.h"

#include "FuncoesDatas.h"
#include "PessoasComum.h"

TRojPessoaFisica::TRojPessoaFisica(int idPessoa)
    : TRojPessoa(idPessoa)
{
    SetIDTPEntidade(2);
    // IDPessoaFisica comes from the person row the base constructor loaded. With a detail id of 7
    // on a person already given a kind the save updates row 7; with -1 it inserts.
    FEdicao = !isPessoaMigracao() && IDPessoaFisica() > 0;
    if (IDPessoaFisica() > 0)
        setAtributos();
}

void TRojPessoaFisica::setAtributos()
{
    // Without a row the fields and their old twins keep their defaults: empty texts, invalid dates
    // and -1 for the codes.
    if (!FdmRojPessoaFisica.startVwPessoaFisica(IDPessoaFisica()))
        return;
    // Kept as read, because ConferirGuardado compares these values with the stored row at save.
    FCarregados = FdmRojPessoaFisica.ValoresPessoaFisica();
    const auto campo = [this](const char *nome) {
        return FdmRojPessoaFisica.getValueFieldPessoaFisica(QString::fromLatin1(nome));
    };
    FCPF = oldCPF = PessoasTexto(campo("CPF"));
    FRGNumero = oldRGNumero = PessoasTexto(campo("RG_NUMERO"));
    FRGOrgaoExpeditor = oldRGOrgaoExpeditor = PessoasTexto(campo("RG_ORGAO_EXPEDITOR"));
    FRGDtExpedicao = oldRGDtExpedicao = PessoasData(campo("RG_EXPEDICAO"));
    // The fallback -1 is also the initial value of both codes, and validation accepts it.
    FIDTPEstadoCivil = oldIDTPEstadoCivil = PessoasInteiro(campo("ID_TP_ESTADO_CIVIL"), -1);
    FIDTPSexo = oldIDTPSexo = PessoasInteiro(campo("ID_TP_SEXO"), -1);
    FDTNascimento = oldDTNascimento = PessoasData(campo("DT_NASCIMENTO"));
    FPai = oldPai = PessoasTexto(campo("PAI"));
    FMae = oldMae = PessoasTexto(campo("MAE"));
    FPisPasepNit = oldPisPasepNit = PessoasTexto(campo("PIS_PASEP_NIT"));
}

QString TRojPessoaFisica::getDataHoraStr(const QDate &data)
{
    return PessoasDataStr(data);
}

QString TRojPessoaFisica::getDescTpSexo(int idTpSexo)
{
    if (idTpSexo == 0)
        return QStringLiteral("Feminino");
    if (idTpSexo == 1)
        return QStringLiteral("Masculino");
    // Codes other than 0 and 1 give an empty text, so a change from -1 to 1 enters the memory as
    // empty to "Masculino".
    return QString();
}

QStringList TRojPessoaFisica::ItensValidacao() const
{
    QStringList itens = TRojPessoa::ItensValidacao();
    if (FCPF.isEmpty()) {
        itens << QStringLiteral("CPF não preenchido");
    } else {
        // The duplicate search runs only for a CPF that passed the check, so the clerk gets at
        // most one item about it.
        const QString verdito = FdmRojPessoaFisica.validateCPF(FCPF);
        if (!verdito.isEmpty()) {
            itens << verdito;
        } else {
            const QString duplicado = FdmRojPessoaFisica.ExisteCPF(FCPF, IDPessoaFisica());
            if (!duplicado.isEmpty())
                itens << QStringLiteral("Número de CPF já cadastrado no Registro \r\n") + duplicado;
        }
    }
    // These fields are optional, so an empty text passes. A text of blanks does not: its trimmed
    // size is 0.
    const auto minimo3 = [&itens](const QString &valor, const QString &item) {
        if (!valor.isEmpty() && valor.trimmed().size() < 3)
            itens << item;
    };
    minimo3(FPai, QStringLiteral("Nome do Pai deve ter no mínimo 3 caracteres"));
    minimo3(FMae, QStringLiteral("Nome da Mãe deve ter no mínimo 3 caracteres"));
    minimo3(FPisPasepNit, QStringLiteral("Nº do PIS PASEP NIT  deve ter no mínimo 3 caracteres"));
    // The register's field holds 15 characters.
    if (FRGNumero.size() > 15)
        itens << QStringLiteral("Numero do RG pode conter no máximo 15 caracteres");
    if (FRGOrgaoExpeditor.size() > 10)
        itens << QStringLiteral("Orgão Expeditor pode conter no máximo 10 caracteres");
    // The server is asked for the time only when there is a date to compare. Each date counts from
    // its midnight, so today passes and tomorrow is refused.
    const QDateTime agora = (FRGDtExpedicao.isValid() || FDTNascimento.isValid()) ? ServerNow() : QDateTime();
    if (FRGDtExpedicao.isValid() && QDateTime(FRGDtExpedicao, QTime(0, 0)) > agora)
        itens << QStringLiteral("Dt. de Expedição deve ser menor ou igual a data atual");
    if (FIDTPEstadoCivil < -1 || FIDTPEstadoCivil > 5)
        itens << QStringLiteral("Estado Civil inválido");
    if (FIDTPSexo < -1 || FIDTPSexo > 1)
        itens << QStringLiteral("Sexo inválido");
    if (FDTNascimento.isValid() && QDateTime(FDTNascimento, QTime(0, 0)) > agora)
        itens << QStringLiteral("Data de Nascimento deve ser menor ou igual a data atual");
    return itens;
}

QString TRojPessoaFisica::ConferirGuardado() const
{
    QString resposta = TRojPessoa::ConferirGuardado();
    // An insert has no loaded detail row to compare, so only the base check applies to it.
    if (resposta.isEmpty() && FEdicao)
        resposta = PessoasConferirGuardado(QStringLiteral("ROJ_PESSOA_FISICA"),
                                           TdmRojPessoaFisica::ColunasPessoaFisica(),
                                           QStringLiteral("ID_PESSOA_FISICA"), IDPessoaFisica(), FCarregados);
    return resposta;
}

QString TRojPessoaFisica::SaveTransaction(bool)
{
    return ExecutarUnidade([this] {
        QString resposta = ConferirGuardado();
        if (!resposta.isEmpty())
            return resposta;
        TLinhaPessoaFisica linha;
        // The two ids select the kind of write. An update of row 7 sends 7 and -1, a new person
        // sends -1 and -1, and a carried-over person with id 42 sends -1 and 42.
        linha.IDPessoaFisica = FEdicao ? IDPessoaFisica() : -1;
        linha.IDMigracao = isPessoaMigracao() ? getIDPessoa() : -1;
        linha.IDTPEstadoCivil = FIDTPEstadoCivil;
        linha.IDTPSexo = FIDTPSexo;
        linha.RGDtExpedicao = FRGDtExpedicao;
        linha.DTNascimento = FDTNascimento;
        linha.Mae = FMae;
        linha.PisPasepNit = FPisPasepNit;
        linha.RGOrgaoExpeditor = FRGOrgaoExpeditor;
        linha.CPF = FCPF;
        linha.Pai = FPai;
        linha.RGNumero = FRGNumero;
        resposta = FdmRojPessoaFisica.InsUpdPessoaFisica(linha);
        if (!resposta.isEmpty())
            return resposta;
        // Must come before SalvarPessoa, which writes the person row with this id. On an update
        // the id is already set.
        if (!FEdicao)
            SetIDPessoaFisica(FdmRojPessoaFisica.getNewIdPessoaFisica());
        resposta = SalvarPessoa();
        // A new person has no earlier values to record. The memory comes after SalvarPessoa
        // because its rows carry the person's id.
        if (resposta.isEmpty() && (FEdicao || isPessoaMigracao()))
            resposta = setMemoria();
        return resposta;
    });
}

QString TRojPessoaFisica::setMemoria()
{
    // One failed memory row does not stop the others; the failures are joined into one answer, and
    // any text there undoes the whole save.
    QStringList falhas;
    const auto gravar = [&](const QString &campo, const QString &atual, const QString &anterior) {
        if (atual == anterior)
            return;
        const QString falha = insMemoria(getIDPessoa(), campo, atual, anterior);
        if (!falha.isEmpty())
            falhas << falha;
    };
    gravar(QStringLiteral("CPF"), FCPF, oldCPF);
    gravar(QStringLiteral("R.G."), FRGNumero, oldRGNumero);
    gravar(QStringLiteral("Órg. Expeditor"), FRGOrgaoExpeditor, oldRGOrgaoExpeditor);
    gravar(QStringLiteral("Dt. Expedição"), getDataHoraStr(FRGDtExpedicao), getDataHoraStr(oldRGDtExpedicao));
    // The codes are compared first, so the descriptions are fetched only for a real change.
    if (FIDTPEstadoCivil != oldIDTPEstadoCivil)
        gravar(QStringLiteral("Estado Civil"), FdmRojPessoaFisica.getDescTpEstadoCivil(FIDTPEstadoCivil),
               FdmRojPessoaFisica.getDescTpEstadoCivil(oldIDTPEstadoCivil));
    gravar(QStringLiteral("Sexo"), getDescTpSexo(FIDTPSexo), getDescTpSexo(oldIDTPSexo));
    gravar(QStringLiteral("Dt. Nascimento"), getDataHoraStr(FDTNascimento), getDataHoraStr(oldDTNascimento));
    gravar(QStringLiteral("PIS/PASEP/NIT"), FPisPasepNit, oldPisPasepNit);
    gravar(QStringLiteral("Nome do Pai"), FPai, oldPai);
    gravar(QStringLiteral("Nome da Mãe"), FMae, oldMae);
    return PessoasJuntarItens(falhas);
}

QString TRojPessoaFisica::Delete()
{
    return ExecutarUnidade([this] {
        // The person row points to the detail row, so it goes first. Without a detail id the base
        // step is the whole delete.
        QString resposta = ExcluirPessoa();
        if (resposta.isEmpty() && IDPessoaFisica() > 0)
            resposta = FdmRojPessoaFisica.DeletePessoaFisica(IDPessoaFisica(), FCPF, NomeRazao());
        return resposta;
    });
}
