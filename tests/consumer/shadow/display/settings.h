// The consumer's own header of this name.
#error "the consumer's display/settings.h was included in place of glyphconsole's"
