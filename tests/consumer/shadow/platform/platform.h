// The consumer's own header of this name.
#error "the consumer's platform/platform.h was included in place of glyphconsole's"
